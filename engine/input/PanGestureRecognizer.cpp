#include "engine/input/PanGestureRecognizer.h"

namespace engine {

void PanGestureRecognizer::OnTouches(const std::vector<const Touch*>& touches, bool changed) {
    bool cancelled = CollectDown(touches, down);
    int count = static_cast<int>(down.size());
    bool inRange = count >= minimumTouches && count <= maximumTouches;
    SetDelta({});
    if (IsExecuting()) {
        if (cancelled) {
            SetState(GestureState::Cancelled);
        } else if (!inRange || count != static_cast<int>(touches.size())) {
            SetState(GestureState::Ended);
        } else if (changed) {
            previous = Centroid(down);
        } else if (Vec2 c = Centroid(down); c != previous) {
            SetDelta(c - previous);
            SetFocus(c);
            previous = c;
            SetState(GestureState::Changed);
        }
        return;
    }
    if (!inRange || cancelled || count != static_cast<int>(touches.size())) {
        tracking = false;
        return;
    }
    Vec2 c = Centroid(down);
    if (changed || !tracking) {
        tracking = true;
        start = previous = c;
        return;
    }
    if (Vec2::Distance(c, start) >= PointsToPixels(thresholdPoints)) {
        SetDelta(c - previous);
        SetFocus(c);
        previous = c;
        SetState(GestureState::Began);
        return;
    }
    previous = c;
}

} // namespace engine
