/*
 * Settles a wrong tap's cost in hearts from its three arguments alone, keeping no state between
 * taps.
 */
#include "game/main/WrongTapRule.h"

namespace game {

WrongTapRule::Outcome WrongTapRule::Apply(int currentHeart, bool isLegendary,
                                          bool countdownNearlyOut) {
    // With no hearts left the count stays put, so it never drops below zero.
    if (currentHeart <= 0) {
        return {currentHeart, true};
    }
    if (currentHeart == 1 && isLegendary && countdownNearlyOut) {
        return {currentHeart, false};
    }
    return {currentHeart - 1, true};
}

} // namespace game
