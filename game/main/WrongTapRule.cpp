#include "game/main/WrongTapRule.h"

namespace game {

WrongTapRule::Outcome WrongTapRule::Apply(int currentHeart, bool isLegendary, int counter) {
    if (currentHeart <= 0) {
        return {currentHeart, true};
    }
    if (currentHeart == 1 && isLegendary && counter < TIMEOUT_THRESHOLD) {
        return {currentHeart, false};
    }
    return {currentHeart - 1, true};
}

} // namespace game
