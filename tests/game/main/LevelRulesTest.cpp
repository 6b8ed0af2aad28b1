/*
 * Exercises the rules behind a level without opening a scene: what a wrong tap costs, whether a
 * saved record may be resumed, and what a win changes in the player's progress and cat collection.
 * The fixture gives each test a new GameData and a small three-level catalogue. Tests set the
 * player's level, save a record where they need one, then call the settler or the win steps and
 * read the result back from the return value, the shared instances or Prefs. The wrong-tap test
 * needs none of that shared state and runs without the fixture.
 */
#include "game/config/CollectionItemConfig.h"
#include "game/main/GameControllerUI.h"
#include "game/main/LevelRecordSettler.h"
#include "game/main/LevelWin.h"
#include "game/main/WrongTapRule.h"
#include "tests/game/data/RecordFixture.h"
#include "tests/support/CapturedLog.h"

#include <gtest/gtest.h>

using game::CatCollectionData;
using game::CollectionItemConfig;
using game::GameData;
using game::GameRecord;
using game::LevelRecordSettler;
using game::WrongTapRule;

namespace {

// Levels 1-2: normal cat 7's run; level 3: legendary cat 9's run with 90 seconds.
std::unique_ptr<CollectionItemConfig> TestCatalogue() {
    std::vector<game::CollectionItemData> items{
        {7, "Tom", "", "Icons/7", false, {"Levels/Level_1", "Levels/Level_2"}},
        {9, "Gold", "", "Icons/9", true, {"Levels/Level_3"}}};
    // The 90 here is the time a reset of level 3 must give back; the reset tests below expect that
    // number.
    auto config = std::make_unique<CollectionItemConfig>(
        std::move(items), std::vector<game::ProgressHintRewardData>{},
        std::vector<game::LevelLegendaryData>{{1, 90, {}}});
    config->OnMapValue();
    return config;
}

class LevelRulesTest : public recordtest::RecordFixture {
protected:
    // The base set-up runs first, then a fresh GameData replaces the shared instance, so progress
    // made by one test does not reach the next.
    void SetUp() override {
        RecordFixture::SetUp();
        GameData::SetInstance(std::make_unique<GameData>());
        config = TestCatalogue();
    }
    void SetPlayerLevel(int level) { GameData::Instance()->level = level; }
    // Settle is not handed a record, so a test stores one here first. Save takes ownership of it,
    // and `found` stays empty unless a test passes ids.
    void SaveRecord(int level, int heart, int remainTime, engine::OrderedIntSet found = {}) {
        auto record = std::make_unique<GameRecord>();
        record->Level = level;
        record->Heart = heart;
        record->RemainTime = remainTime;
        record->IdsCatFound = std::move(found);
        GameRecord::Save(std::move(record));
    }
    std::unique_ptr<CollectionItemConfig> config;
};

} // namespace

TEST(WrongTapRuleTest, HeartsAndTheSparedLastHeart) {
    struct Case {
        int heart;
        bool legendary;
        int counter;
        int expectHeart;
        bool expectVfx;
    };
    // Rows are heart, legendary, counter, then the expected heart and effect. A normal level goes
    // from 3 to 2, and a heart count of 0 or below stays as it is. In a legendary level the last
    // heart is spared, without the effect, at counter 5 or 0 but lost at 6. With 2 hearts at
    // counter 5 one is still taken, because only the last is spared.
    const Case cases[] = {
        {3, false, 0, 2, true},  {1, false, 0, 0, true}, {0, false, 0, 0, true},
        {-2, true, 3, -2, true}, {1, true, 5, 1, false}, {1, true, 6, 0, true},
        {2, true, 5, 1, true},   {1, true, 0, 1, false},
    };
    for (const Case& c : cases) {
        game::GameControllerUI screen;
        screen.counter = c.counter;
        auto out = WrongTapRule::Apply(c.heart, c.legendary, screen.IsTimeoutThreshold());
        EXPECT_EQ(out.heart, c.expectHeart) << c.heart << " " << c.legendary << " " << c.counter;
        EXPECT_EQ(out.showHeartVfx, c.expectVfx)
            << c.heart << " " << c.legendary << " " << c.counter;
    }
}

TEST_F(LevelRulesTest, ANormalLevelResumesWithItsHeartsAndFoundCats) {
    SetPlayerLevel(2);
    SaveRecord(2, 2, 0, {1, 4});
    auto settled = LevelRecordSettler::Settle(2, *config);
    EXPECT_EQ(settled.heart, 2);
    EXPECT_EQ(settled.record->IdsCatFound, (engine::OrderedIntSet{1, 4}));
}

TEST_F(LevelRulesTest, RecordsThatCannotResumeAreReset) {
    struct Case {
        const char* what;
        int recordLevel, heart, remainTime, playLevel, expectTime;
    };
    // The first three rows play normal level 2, the others legendary level 3. In the first row 3
    // hearts would be acceptable, so the level mismatch alone forces the reset. The fourth has 4
    // hearts and the right level, so its zero time is the cause.
    const Case cases[] = {
        {"another level", 1, 3, 0, 2, 0},
        {"no heart left", 2, 0, 0, 2, 0},
        {"more hearts than the maximum", 2, 9, 0, 2, 0},
        {"legendary with no time", 3, 4, 0, 3, 90},
        {"legendary with no heart", 3, 0, 40, 3, 90},
        {"legendary of another level", 2, 4, 40, 3, 90},
    };
    for (const Case& c : cases) {
        SetPlayerLevel(c.playLevel);
        SaveRecord(c.recordLevel, c.heart, c.remainTime, {1});
        auto settled = LevelRecordSettler::Settle(c.playLevel, *config);
        EXPECT_EQ(settled.heart, 5) << c.what;
        EXPECT_EQ(settled.remainTime, c.expectTime) << c.what;
        EXPECT_EQ(settled.record->Level, c.playLevel) << c.what;
        // Each record was saved with cat 1 found, so an empty set shows that the old finds were
        // discarded along with the hearts and time.
        EXPECT_TRUE(settled.record->IdsCatFound.Empty()) << c.what;
    }
}

TEST_F(LevelRulesTest, AMissingRecordIsResetAndALegendaryOneResumesWithItsTime) {
    // Nothing is saved before the first Settle, so it has to build a record itself and start from
    // the full 90 seconds. The second call finds 1 heart and 12 seconds, both still playable, and
    // must keep them.
    SetPlayerLevel(3);
    auto fresh = LevelRecordSettler::Settle(3, *config);
    ASSERT_NE(fresh.record, nullptr);
    EXPECT_EQ(fresh.remainTime, 90);
    SaveRecord(3, 1, 12);
    auto resumed = LevelRecordSettler::Settle(3, *config);
    EXPECT_EQ(resumed.heart, 1);
    EXPECT_EQ(resumed.remainTime, 12);
}

TEST_F(LevelRulesTest, IdsOfCatsTheLevelDoesNotHaveAreDroppedWithAWarning) {
    testsupport::CapturedLog log;
    GameRecord record;
    record.Level = 2;
    record.IdsCatFound = {1, 44, 3};
    record.IdsCatLookUp = {45, 2};
    // With 1, 2 and 3 as the known ids, 44 leaves the found set and 45 the looked-up set, while
    // the valid ids beside them stay.
    LevelRecordSettler::DropUnknownIds(record, {1, 2, 3});
    EXPECT_EQ(record.IdsCatFound, (engine::OrderedIntSet{1, 3}));
    EXPECT_EQ(record.IdsCatLookUp, (engine::OrderedIntSet{2}));
    EXPECT_TRUE(log.Contains("names cat 44"));
    EXPECT_TRUE(log.Contains("names cat 45"));
}

TEST_F(LevelRulesTest, WinningTheLastLevelOfARunUnlocksItsCatAndSavesTheCollectionFirst) {
    SetPlayerLevel(2);
    // AdvanceProgress returns the level just won, 2, although GameData already stands at 3.
    // UnlockAndSave needs that returned number, since level 2 is the one that ends cat 7's run.
    int level = game::LevelWin::AdvanceProgress(*config);
    EXPECT_EQ(level, 2);
    EXPECT_EQ(GameData::Instance()->level, 3);
    EXPECT_EQ(GameData::Instance()->winLevel, 1);
    EXPECT_EQ(GameData::Instance()->numberOfLevelProgressHintReward, 1);
    EXPECT_FALSE(GameData::Instance()->changeAnimationProgressHintReward);
    game::LevelWin::UnlockAndSave(level, *config);
    ASSERT_NE(CatCollectionData::Instance(), nullptr) << "a missing collection is started";
    EXPECT_TRUE(CatCollectionData::Instance()->IsUnlock(7, false));
    EXPECT_TRUE(CatCollectionData::Instance()->IsShouldNotifyCat(7));
    EXPECT_TRUE(CatCollectionData::Instance()->showNotifyCollectionCat);
    EXPECT_TRUE(engine::Prefs::Has("cat_collection_data"));
    EXPECT_TRUE(engine::Prefs::Has("game_data"));
}

TEST_F(LevelRulesTest, ALegendaryWinCountsAsLegendaryAndAMidRunWinUnlocksNothing) {
    SetPlayerLevel(1);
    game::LevelWin::UnlockAndSave(game::LevelWin::AdvanceProgress(*config), *config);
    // Level 1 is only the first half of cat 7's run, so no collection is created for it.
    EXPECT_EQ(CatCollectionData::Instance(), nullptr);
    // Jumps over level 2, so cat 7's run stays unfinished and the next win concerns cat 9 alone.
    SetPlayerLevel(3);
    game::LevelWin::UnlockAndSave(game::LevelWin::AdvanceProgress(*config), *config);
    EXPECT_EQ(GameData::Instance()->winLevelLegend, 1);
    EXPECT_TRUE(CatCollectionData::Instance()->IsUnlock(9, true));
}
