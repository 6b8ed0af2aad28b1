#pragma once

#include "engine/input/GestureRecognizer.h"

namespace engine {

// Fingers moving together. It begins only once their centroid has moved MOVE_THRESHOLD_POINTS
// from where it settled (where the fingers went down), the distance at which a tap fails; then
// every movement is a Changed update with delta() the centroid's movement since the previous
// update. Lifting below the minimum or going above the maximum number of fingers ends it; a
// cancelled finger cancels it. A finger joining or leaving inside the allowed range re-bases the
// centroid without a jump.
class PanGestureRecognizer : public GestureRecognizer {
public:
    float thresholdPoints = MOVE_THRESHOLD_POINTS;

protected:
    void OnTouches(const std::vector<const Touch*>& touches, bool changed) override;
    void OnReset() override { tracking = false; }

private:
    bool tracking = false;
    Vec2 start;
    Vec2 previous;
    std::vector<const Touch*> down;
};

} // namespace engine
