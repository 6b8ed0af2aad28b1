#pragma once

#include "game/lobby/missions/DailyQuestType.h"

#include <string>

namespace game {

// One daily task: what it counts, its target, today's progress and its reward.
struct DailyItemData {
    int id = 0; // index in the task table, and its key in the claimed list
    bool claimed = false;
    DailyQuestType type = DailyQuestType::WinLevel;
    int quantity = 0;
    int progress = 0;
    std::string name;
    int pieceHint = 0; // five pieces make one hint
    int hint = 0;
    int boosterTime = 0;

    bool Ready() const { return !claimed && progress >= quantity; }
    // The reward shown on the row: the largest of the three kinds.
    int RewardAmount() const;
    // Progress as a fraction of the target, not capped at 1.
    double Ratio() const { return quantity > 0 ? double(progress) / quantity : 0.0; }
};

} // namespace game
