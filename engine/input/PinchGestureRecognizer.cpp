/*
 * Derives a zoom ratio and a moving focus from the spread of the down fingers. OnTouches resets
 * multiplier and delta on every call, so a call without movement reports 1 and zero. Update then
 * publishes a step, both when the gesture begins and while it runs.
 */
#include "engine/input/PinchGestureRecognizer.h"

#include <cmath>

namespace engine {

namespace {

// Twice the mean distance from the centroid: the finger distance for two fingers.
float Span(const std::vector<const Touch*>& touches, Vec2 centre) {
    float sum = 0;
    for (const Touch* t : touches) {
        sum += Vec2::Distance(t->position, centre);
    }
    return touches.empty() ? 0 : 2 * sum / static_cast<float>(touches.size());
}

} // namespace

// With zoomSpeed 2, a span going from 200 to 220 gives 1 + (1.1 - 1) * 2 = 1.2. The minimum also
// keeps a zero previousSpan out of the division.
float PinchGestureRecognizer::Ratio(float span) const {
    float minimum = PointsToPixels(PINCH_MIN_SPAN_POINTS);
    if (span < minimum || previousSpan < minimum) {
        return 1;
    }
    return 1 + (span / previousSpan - 1) * zoomSpeed;
}

// Order matters: the ratio needs the old previousSpan and the delta needs the old focus, so both
// are taken before being overwritten.
void PinchGestureRecognizer::Update(float span, Vec2 focus, GestureState next) {
    multiplier = Ratio(span);
    SetDelta(focus - this->focus());
    SetFocus(focus);
    previousSpan = span;
    SetState(next);
}

void PinchGestureRecognizer::OnTouches(const std::vector<const Touch*>& touches, bool changed) {
    bool cancelled = CollectDown(touches, down);
    int count = static_cast<int>(down.size());
    bool inRange = count >= minimumTouches && count <= maximumTouches;
    bool allDown = count == static_cast<int>(touches.size());
    Vec2 centre = Centroid(down);
    float span = Span(down, centre);
    multiplier = 1;
    SetDelta({});
    if (IsExecuting()) {
        if (cancelled) {
            SetState(GestureState::Cancelled);
        } else if (!inRange || !allDown) {
            SetState(GestureState::Ended);
        } else if (changed) {
            previousSpan = span;
            SetFocus(centre);
        } else if (span != previousSpan || centre != focus()) {
            Update(span, centre, GestureState::Changed);
        }
        return;
    }
    if (!inRange || !allDown || cancelled) {
        tracking = false;
        return;
    }
    if (changed || !tracking) {
        tracking = true;
        startSpan = previousSpan = span;
        SetFocus(centre);
        return;
    }
    // startSpan stays fixed while previousSpan follows the fingers, so the first multiplier covers
    // only the latest step, not the whole threshold distance.
    if (std::fabs(span - startSpan) >= PointsToPixels(thresholdPoints)) {
        Update(span, centre, GestureState::Began);
        return;
    }
    previousSpan = span;
    SetFocus(centre);
}

} // namespace engine
