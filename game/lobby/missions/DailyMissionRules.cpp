/*
 * Works out the daily missions from a fixed table and the player's counters. Config builds the
 * tasks, Refresh fills in the parts that change, and RowOrder sorts them for display. ClaimTask
 * and ClaimBigReward write to GameData, and both test the claimed flags stored there, not the
 * copies in the tasks, which may be out of date. Saving is left to the caller.
 */
#include "game/lobby/missions/DailyMissionRules.h"

#include "game/data/GameData.h"

#include <algorithm>

namespace game {

std::vector<DailyItemData> DailyMissionRules::Config() {
    struct Row {
        DailyQuestType type;
        int quantity, pieceHint, hint, boosterTime;
    };
    // After the type come the target, pieces, hints and booster time, so the third row asks for 3
    // booster uses and pays 6 pieces. A row's index becomes the task id under which its claim is
    // stored, so reordering rows would move existing claims to other tasks.
    static constexpr Row TABLE[TASK_COUNT] = {
        {DailyQuestType::WinLevel, 1, 1, 0, 0},      {DailyQuestType::WinLevel, 3, 2, 0, 0},
        {DailyQuestType::UseBooster, 3, 6, 0, 0},    {DailyQuestType::WatchVideoAds, 1, 1, 0, 0},
        {DailyQuestType::Spin, 2, 0, 0, 1},          {DailyQuestType::CollectPet, 200, 0, 1, 0},
        {DailyQuestType::WinLegendLevel, 1, 0, 1, 0}};
    std::vector<DailyItemData> tasks;
    for (int i = 0; i < TASK_COUNT; ++i) {
        DailyItemData task;
        task.id = i;
        task.type = TABLE[i].type;
        task.quantity = TABLE[i].quantity;
        task.pieceHint = TABLE[i].pieceHint;
        task.hint = TABLE[i].hint;
        task.boosterTime = TABLE[i].boosterTime;
        tasks.push_back(task);
    }
    return tasks;
}

std::string DailyMissionRules::Name(DailyQuestType type) {
    switch (type) {
    case DailyQuestType::WinLevel:
        return "Completed level";
    case DailyQuestType::WinLegendLevel:
        return "Completed legendary level";
    case DailyQuestType::UseBooster:
        return "Use booster";
    case DailyQuestType::WatchVideoAds:
        return "Watch reward video";
    case DailyQuestType::Spin:
        return "Use spin";
    case DailyQuestType::CollectPet:
        return "Collect cats";
    }
    return "";
}

// Tasks of the same type share one counter: three wins complete both WinLevel tasks, with targets
// 1 and 3, at once.
int DailyMissionRules::Progress(DailyQuestType type, const GameData& data) {
    switch (type) {
    case DailyQuestType::WinLevel:
        return data.WinLevel();
    case DailyQuestType::WinLegendLevel:
        return data.WinLevelLegend();
    case DailyQuestType::UseBooster:
        return data.NumberOfBoosterUse();
    case DailyQuestType::WatchVideoAds:
        return data.NumberOfVideoAdsWatched();
    case DailyQuestType::Spin:
        return data.NumberOfSpin();
    case DailyQuestType::CollectPet:
        return data.NumberOfCollectPet();
    }
    return 0;
}

void DailyMissionRules::Refresh(std::vector<DailyItemData>& tasks, const GameData& data) {
    for (auto& task : tasks) {
        task.claimed = data.HasClaimedDailyReward(task.id);
        task.name = Name(task.type);
        task.progress = Progress(task.type, data);
    }
}

std::vector<int> DailyMissionRules::RowOrder(const std::vector<DailyItemData>& tasks) {
    std::vector<int> open, claimed;
    for (int i = 0; i < int(tasks.size()); ++i) {
        (tasks[i].claimed ? claimed : open).push_back(i);
    }
    // With two wins, tasks 0 and 1 have ratios 2.0 and 0.67, so task 0 comes first. The sort must
    // be stable, or untouched tasks, all at 0, could change places.
    std::stable_sort(open.begin(), open.end(),
                     [&](int a, int b) { return tasks[a].Ratio() > tasks[b].Ratio(); });
    open.insert(open.end(), claimed.begin(), claimed.end());
    return open;
}

int DailyMissionRules::ClaimedCount(const std::vector<DailyItemData>& tasks) {
    return int(std::count_if(tasks.begin(), tasks.end(), [](auto& t) { return t.claimed; }));
}

bool DailyMissionRules::AllClaimed(const std::vector<DailyItemData>& tasks) {
    // An empty list does not count as all claimed, although 0 equals 0.
    return !tasks.empty() && ClaimedCount(tasks) == int(tasks.size());
}

DailyMissionRules::Claim DailyMissionRules::ClaimTask(const DailyItemData& task, GameData& data) {
    // The id range is tested first, so the claimed lookup gets only ids from 0 to 6. Progress is
    // read afresh from the data, because the task passed in may date from an earlier refresh.
    if (task.id < 0 || task.id >= TASK_COUNT || data.HasClaimedDailyReward(task.id) ||
        Progress(task.type, data) < task.quantity) {
        return {};
    }
    Claim claim;
    // Only the first positive kind is paid, so a table row that set two kinds would lose the
    // second.
    if (task.pieceHint > 0) {
        data.AddPieceHint(task.pieceHint);
        claim = {RewardKind::PieceHint, task.pieceHint};
    } else if (task.hint > 0) {
        data.AddHint(task.hint);
        claim = {RewardKind::Hint, task.hint};
    } else if (task.boosterTime > 0) {
        data.AddTimeUp(task.boosterTime);
        claim = {RewardKind::BoosterTime, task.boosterTime};
    }
    // This flag is what makes a second call for the same task return at the test above.
    data.ClaimDailyReward(task.id);
    return claim;
}

int DailyMissionRules::ConvertPieces(GameData& data) {
    // Whole-number division leaves the remainder alone: 13 pieces make 2 hints, use up 10 and
    // leave 3.
    int hints = data.PieceHint() / PIECES_PER_HINT;
    if (hints > 0) {
        data.ConsumePieceHint(hints * PIECES_PER_HINT);
        data.AddHint(hints);
    }
    return hints;
}

bool DailyMissionRules::ClaimBigReward(const std::vector<DailyItemData>& tasks, GameData& data) {
    if (data.HasClaimBigDailyReward()) {
        return false;
    }
    for (const auto& task : tasks) {
        if (!data.HasClaimedDailyReward(task.id)) {
            return false;
        }
    }
    // With no tasks the loop above finds nothing unclaimed, so without this test an empty list
    // would earn the spin.
    if (tasks.empty()) {
        return false;
    }
    // Set together with the spin, so the next call stops at the first test.
    data.ClaimBigDailyReward();
    data.StackFreeSpin();
    return true;
}

} // namespace game
