#pragma once

#include "engine/core/Math.h"

namespace kit {

// Tells taps on the interface from taps on the world behind it.
class KitGuiUtils {
public:
    // Whether a UI element that catches the pointer lies under the current pointer (any finger
    // of this frame, or where the pointer was last).
    static bool IsPointerOverUIObject();
    // The same under a given screen point (pixels, y up).
    static bool IsPointerOverUIObject(engine::Vec2 screenPoint);
};

} // namespace kit
