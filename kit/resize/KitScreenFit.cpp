/*
 * Compares the screen's width over height with reference ratios in a single pass. The ratios come
 * from KitSizeConverted, so they follow the game's orientation.
 */
#include "kit/resize/KitScreenFit.h"

#include "engine/device/Screen.h"

#include <cmath>
#include <limits>

namespace kit {

float KitScreenFit::ScreenRatio() {
    int w = engine::Screen::width(), h = engine::Screen::height();
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

int KitScreenFit::Choose(const std::vector<KitSize>& screens, float ratio, float maxDifference,
                         bool laterWins) {
    int best = -1;
    float bestDifference = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(screens.size()); ++i) {
        float d = std::fabs(ratio - KitSizeConverted::GetRatio(screens[i]));
        // The first entry within the limit wins against infinity either way. If two entries are
        // both 0.1 away, <= moves on to the second and < stays with the first.
        bool closer = laterWins ? d <= bestDifference : d < bestDifference;
        if (d <= maxDifference && closer) {
            best = i;
            bestDifference = d;
        }
    }
    return best;
}

} // namespace kit
