#pragma once

#include "game/lobby/missions/DailyItemData.h"

#include <string>
#include <vector>

namespace game {

class GameData;

// The daily missions' rules, apart from their popup: the task table, progress read from the
// player's daily counters, the order the rows show in, and what a claim pays.
class DailyMissionRules {
public:
    static constexpr int TASK_COUNT = 7;
    static constexpr int PIECES_PER_HINT = 5;

    // The seven tasks, new objects on every call; ids are their indexes.
    static std::vector<DailyItemData> Config();
    // The row text of a task type ("" for a type outside the enumeration).
    static std::string Name(DailyQuestType type);
    // Today's count for a task type from the player's counters (0 for an unknown type).
    static int Progress(DailyQuestType type, const GameData& data);

    // Re-reads claimed flags, names and progress of every task.
    static void Refresh(std::vector<DailyItemData>& tasks, const GameData& data);
    // The order the rows show the tasks in: unclaimed ones by completion, most complete first
    // (table order among equals), then the claimed ones in table order. Indexes into `tasks`.
    static std::vector<int> RowOrder(const std::vector<DailyItemData>& tasks);
    static int ClaimedCount(const std::vector<DailyItemData>& tasks);
    static bool AllClaimed(const std::vector<DailyItemData>& tasks);

    // What one claim pays, as the popup shows it.
    enum class RewardKind { None, PieceHint, Hint, BoosterTime };
    struct Claim {
        RewardKind kind = RewardKind::None;
        int amount = 0;
    };
    // Pays `task` into `data` (the first positive kind), marks it claimed, and says what was
    // paid. A task that is not ready, already claimed or unknown pays nothing (kind None), so a
    // second tap can never pay twice.
    static Claim ClaimTask(const DailyItemData& task, GameData& data);
    // Turns whole sets of five pieces into hints, both in one step so that no moment exists
    // where the pieces are gone and the hints not yet added; returns the hints made (0: none).
    static int ConvertPieces(GameData& data);
    // The reward for claiming all seven: one stacked free spin, once a day. False when it is
    // not due (not all claimed, or already paid today).
    static bool ClaimBigReward(const std::vector<DailyItemData>& tasks, GameData& data);
};

} // namespace game
