#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger as seen in one frame. Positions are screen pixels, origin bottom-left, y up.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    Vec2 startPosition;
    double startTime = 0; // unscaled engine time when the finger went down
};

inline bool IsTouchFinished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
}

} // namespace engine
