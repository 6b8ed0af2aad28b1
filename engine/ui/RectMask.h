#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips its descendants to its rectangle (its screen-space bounding box); nested masks
// intersect. Clipped-away parts are also not hit by raycasts.
class RectMask : public Component {
protected:
    bool WantsUpdate() const override { return false; }
};

} // namespace engine
