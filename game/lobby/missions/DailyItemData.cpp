/*
 * Picks the largest reward amount for a task row, never below 0.
 */
#include "game/lobby/missions/DailyItemData.h"

#include <algorithm>

namespace game {

int DailyItemData::RewardAmount() const {
    return std::max({boosterTime, hint, pieceHint, 0});
}

} // namespace game
