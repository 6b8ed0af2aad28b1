#pragma once

#include "engine/input/GestureRecognizer.h"

namespace engine {

// A press and release that stays within a small distance and time. It goes straight from
// Possible to Ended (focus: where the fingers lifted) or to Failed when a finger moved too far,
// was held too long, was cancelled, or more fingers than allowed came down. A tap that turned
// into a pan therefore fails.
class TapGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double TAP_MAX_SECONDS = 0.5;

    // A finger that has moved this far is no longer a tap.
    float thresholdPoints = MOVE_THRESHOLD_POINTS;
    double thresholdSeconds = TAP_MAX_SECONDS;

protected:
    void OnTouches(const std::vector<const Touch*>& touches, bool changed) override;
    void OnReset() override;

private:
    bool tracking = false;
    int mostFingers = 0;
};

} // namespace engine
