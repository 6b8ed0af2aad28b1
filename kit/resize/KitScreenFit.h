#pragma once

#include "kit/resize/KitSize.h"

#include <vector>

namespace kit {

// The choice the screen-fitting components share: the entry whose reference screen's ratio is
// closest to the screen's width over height.
class KitScreenFit {
public:
    // The screen's width over height in pixels (1 before the screen has a size).
    static float ScreenRatio();
    // Index of the closest of `screens`, or -1. Only differences of at most `maxDifference`
    // count; on equal differences the earlier entry wins, or the later one with `laterWins`.
    static int Choose(const std::vector<KitSize>& screens, float ratio, float maxDifference,
                      bool laterWins);
};

} // namespace kit
