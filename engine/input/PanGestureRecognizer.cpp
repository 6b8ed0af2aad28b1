/*
 * Turns the down fingers' centroid into a drag. Each OnTouches call zeroes the delta, then either
 * steers a running gesture or tests whether a waiting one may begin. `previous` carries the last
 * centroid between calls, while `start` stays put until the finger set changes.
 */
#include "engine/input/PanGestureRecognizer.h"

namespace engine {
namespace {

bool AllJustDown(const std::vector<const Touch*>& touches) {
    for (const Touch* t : touches) {
        if (t->phase != TouchPhase::Began) {
            return false;
        }
    }
    return true;
}

Vec2 StartCentroid(const std::vector<const Touch*>& touches) {
    Vec2 sum;
    for (const Touch* t : touches) {
        sum += t->startPosition;
    }
    return sum / static_cast<float>(touches.size());
}

} // namespace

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
            // Moving only the base keeps the centroid's jump out of the delta; no Changed update
            // is sent.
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
        // Fingers that have just gone down are measured from where they touched, as the tap
        // measures them, even when they moved within their first frame.
        start = previous = AllJustDown(down) ? StartCentroid(down) : c;
    }
    // Measured from `start`, so slow movement adds up over frames, whereas the first delta covers
    // only the step since `previous`.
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
