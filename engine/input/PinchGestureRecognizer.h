#pragma once

#include "engine/input/GestureRecognizer.h"

namespace engine {

// Two fingers spreading or closing. It begins once their span has changed PINCH_START_THRESHOLD
// points from where it settled; each update's scaleMultiplier() is the span's ratio to the
// previous update's, scaled by zoomSpeed (1 + (ratio - 1) * zoomSpeed), and focus() is the
// fingers' midpoint. Fingers closer than PINCH_MIN_SPAN points (coinciding) give a multiplier
// of 1. Below or above the allowed finger count it ends; a cancelled finger cancels it.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    static constexpr float PINCH_START_THRESHOLD_POINTS = 8;
    static constexpr float PINCH_MIN_SPAN_POINTS = 1;

    PinchGestureRecognizer() {
        minimumTouches = 2;
        maximumTouches = 2;
    }
    float zoomSpeed = 1;
    float thresholdPoints = PINCH_START_THRESHOLD_POINTS;
    float scaleMultiplier() const { return multiplier; }

protected:
    void OnTouches(const std::vector<const Touch*>& touches, bool changed) override;
    void OnReset() override {
        tracking = false;
        multiplier = 1;
    }

private:
    float Ratio(float span) const;
    void Update(float span, Vec2 focus, GestureState next);

    bool tracking = false;
    float startSpan = 0;
    float previousSpan = 0;
    float multiplier = 1;
    std::vector<const Touch*> down;
};

} // namespace engine
