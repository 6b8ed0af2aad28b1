/*
 * Checks the rules of the daily missions without any popup: the task table, progress, row order,
 * single claims, the exchange of pieces for hints and the big reward. Config makes a new list of
 * tasks, Refresh fills it with progress and claimed marks from GameData, and the claim functions
 * pay back into that same GameData. The list is a copy, so after changing the data a test
 * refreshes it before reading progress or marks from it.
 */
#include "game/lobby/missions/DailyMissionRules.h"
#include "tests/game/data/RecordFixture.h"

using game::DailyMissionRules;
using game::DailyQuestType;
using game::GameData;
using Kind = game::DailyMissionRules::RewardKind;

namespace {

class DailyMissionRulesTest : public recordtest::RecordFixture {
protected:
    // A plain object of the fixture and not the shared GameData instance. The test framework
    // builds a new fixture for every test, so counters and claims never carry over.
    GameData data;
    std::vector<game::DailyItemData> tasks = DailyMissionRules::Config();
    void Refresh() { DailyMissionRules::Refresh(tasks, data); }
};

} // namespace

TEST_F(DailyMissionRulesTest, TheTableHasSevenTasksWithTheirTargetsAndRewards) {
    struct Row {
        DailyQuestType type;
        int quantity, piece, hint, time;
        const char* name;
    } expected[] = {{DailyQuestType::WinLevel, 1, 1, 0, 0, "Completed level"},
                    {DailyQuestType::WinLevel, 3, 2, 0, 0, "Completed level"},
                    {DailyQuestType::UseBooster, 3, 6, 0, 0, "Use booster"},
                    {DailyQuestType::WatchVideoAds, 1, 1, 0, 0, "Watch reward video"},
                    {DailyQuestType::Spin, 2, 0, 0, 1, "Use spin"},
                    {DailyQuestType::CollectPet, 200, 0, 1, 0, "Collect cats"},
                    {DailyQuestType::WinLegendLevel, 1, 0, 1, 0, "Completed legendary level"}};
    Refresh();
    ASSERT_EQ(tasks.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tasks[i].id, i);
        EXPECT_EQ(tasks[i].type, expected[i].type);
        EXPECT_EQ(tasks[i].quantity, expected[i].quantity);
        EXPECT_EQ(tasks[i].pieceHint, expected[i].piece);
        EXPECT_EQ(tasks[i].hint, expected[i].hint);
        EXPECT_EQ(tasks[i].boosterTime, expected[i].time);
        EXPECT_EQ(tasks[i].name, expected[i].name);
    }
    tasks[0].progress = 9;
    EXPECT_EQ(DailyMissionRules::Config()[0].progress, 0) << "new objects on every call";
    // A type outside the table gets an empty name and zero progress, so a caller needs no check of
    // its own.
    EXPECT_EQ(DailyMissionRules::Name(DailyQuestType(42)), "");
    EXPECT_EQ(DailyMissionRules::Progress(DailyQuestType(42), data), 0);
}

TEST_F(DailyMissionRulesTest, ProgressIsNotCappedAndRowsSortByCompletionThenClaimedLast) {
    data.winLevel = 5;
    data.numberOfSpin = 1;
    data.numberOfCollectPet = 150;
    // Task 0 stands at 5/1, the highest ratio of all, and still sorts last, so the claimed mark
    // has to be compared before the ratio.
    data.ClaimDailyReward(0);
    Refresh();
    EXPECT_EQ(tasks[1].progress, 5) << "5/3 shows as is";
    EXPECT_TRUE(tasks[1].Ready());
    EXPECT_FALSE(tasks[0].Ready()) << "claimed";
    // Unclaimed by ratio: task 1 (5/3), task 5 (0.75), task 4 (0.5), then 2, 3, 6 at 0 in table
    // order; the claimed task 0 last.
    EXPECT_EQ(DailyMissionRules::RowOrder(tasks), (std::vector<int>{1, 5, 4, 2, 3, 6, 0}));
    EXPECT_EQ(DailyMissionRules::ClaimedCount(tasks), 1);
}

TEST_F(DailyMissionRulesTest, AClaimPaysItsRewardOnceAndOnlyWhenReady) {
    data.numberOfBoosterUse = 2;
    Refresh();
    EXPECT_EQ(DailyMissionRules::ClaimTask(tasks[2], data).kind, Kind::None) << "2/3 not ready";
    // There is no Refresh after this change and the claim still pays, so ClaimTask must go by the
    // current data and not by the progress last copied into the task.
    data.numberOfBoosterUse = 3;
    data.pieceHint = 3;
    auto claim = DailyMissionRules::ClaimTask(tasks[2], data);
    EXPECT_EQ(claim.kind, Kind::PieceHint);
    EXPECT_EQ(claim.amount, 6);
    // The 3 pieces held before plus the 6 of the reward.
    EXPECT_EQ(data.pieceHint, 9);
    EXPECT_EQ(DailyMissionRules::ClaimTask(tasks[2], data).kind, Kind::None) << "second tap";
    EXPECT_EQ(data.pieceHint, 9);
    EXPECT_EQ(data.dailyRewardClaimDailyReward, (std::vector<int>{2}));
    // Closing the piece popup: 5 of the 9 pieces become a hint, 4 remain.
    int hintsBefore = data.hint;
    EXPECT_EQ(DailyMissionRules::ConvertPieces(data), 1);
    EXPECT_EQ(data.pieceHint, 4);
    EXPECT_EQ(data.hint, hintsBefore + 1);
    // The 4 pieces left are one short of a hint, so the call changes nothing and reports zero.
    EXPECT_EQ(DailyMissionRules::ConvertPieces(data), 0);

    data.numberOfSpin = 2;
    EXPECT_EQ(DailyMissionRules::ClaimTask(tasks[4], data).kind, Kind::BoosterTime);
    EXPECT_EQ(data.timeup, 1);
    data.winLevelLegend = 1;
    EXPECT_EQ(DailyMissionRules::ClaimTask(tasks[6], data).kind, Kind::Hint);
    // One hint came from the exchanged pieces and one from the legendary task.
    EXPECT_EQ(data.hint, hintsBefore + 2);
    game::DailyItemData bogus = tasks[0];
    // The table's ids run from 0 to 6; an id beyond them must pay nothing.
    bogus.id = 12;
    EXPECT_EQ(DailyMissionRules::ClaimTask(bogus, data).kind, Kind::None);
}

TEST_F(DailyMissionRulesTest, ClaimingAllSevenStacksOneFreeSpinOncePerDay) {
    // Every counter sits exactly on its target, which tests the boundary. Three wins are enough
    // for both win tasks, whose targets are 1 and 3.
    data.winLevel = 3;
    data.winLevelLegend = 1;
    data.numberOfBoosterUse = 3;
    data.numberOfVideoAdsWatched = 1;
    data.numberOfSpin = 2;
    data.numberOfCollectPet = 200;
    Refresh();
    for (int i = 0; i < 6; ++i) {
        DailyMissionRules::ClaimTask(tasks[i], data);
    }
    EXPECT_FALSE(DailyMissionRules::ClaimBigReward(tasks, data)) << "six of seven";
    DailyMissionRules::ClaimTask(tasks[6], data);
    // The claimed marks in the list are copies from before the claims, and AllClaimed gets nothing
    // but the list, so it has to be refreshed first.
    Refresh();
    EXPECT_TRUE(DailyMissionRules::AllClaimed(tasks));
    EXPECT_TRUE(DailyMissionRules::ClaimBigReward(tasks, data));
    EXPECT_EQ(data.stackSpinFree, 1);
    EXPECT_FALSE(DailyMissionRules::ClaimBigReward(tasks, data)) << "once a day";
    EXPECT_EQ(data.stackSpinFree, 1);
}

TEST_F(DailyMissionRulesTest, UnlockingTheFeatureMakesTheFirstTaskReadyAtOnce) {
    data.winLevel = 4;
    data.ClaimDailyReward(1);
    // Unlocking starts the missions over: the four wins and the claim on task 1 are dropped and a
    // single win is put in their place. Task 0 is then ready at 1/1, while task 1 stands unclaimed
    // at 1/3.
    data.FirstUnlockDailyMissionFeature();
    Refresh();
    EXPECT_TRUE(tasks[0].Ready());
    EXPECT_FALSE(tasks[1].claimed);
    EXPECT_EQ(tasks[1].progress, 1);
}
