/*
 * Judges a press on each call and fails it at the first broken limit, or ends it once all its
 * touches have lifted. `mostFingers` holds the peak finger count of the press until an empty touch
 * list or OnReset clears it.
 */
#include "engine/input/TapGestureRecognizer.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

void TapGestureRecognizer::OnReset() {
    tracking = false;
    mostFingers = 0;
}

void TapGestureRecognizer::OnTouches(const std::vector<const Touch*>& touches, bool) {
    if (touches.empty()) {
        OnReset();
        return;
    }
    tracking = true;
    mostFingers = std::max(mostFingers, static_cast<int>(touches.size()));
    double now = Engine::Current().Clock().unscaledTime;
    float limit = PointsToPixels(thresholdPoints);
    bool allUp = true;
    for (const Touch* t : touches) {
        bool moved = Vec2::Distance(t->position, t->startPosition) >= limit;
        // Both times are unscaled, so time scaling does not alter the limit.
        bool held = now - t->startTime > thresholdSeconds;
        if (moved || held || t->phase == TouchPhase::Cancelled || mostFingers > maximumTouches) {
            SetDelta({});
            SetState(GestureState::Failed);
            return;
        }
        allUp &= t->phase == TouchPhase::Ended;
    }
    if (!allUp) {
        return;
    }
    // Too few fingers can be judged only at the end, since more may still join before the lift.
    if (mostFingers < minimumTouches) {
        SetState(GestureState::Failed);
        return;
    }
    SetFocus(Centroid(touches));
    SetDelta({});
    SetState(GestureState::Ended);
}

} // namespace engine
