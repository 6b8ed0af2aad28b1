/*
 * Checks the player's record both through its calls and through the JSON text it leaves under the
 * game_data key. Some tests work on a free-standing GameData, others on the shared instance, where
 * Save and Load carry the values through the store and back. Time comes from the fixture's fixed
 * clock, and the day and spin tests move it by hand, so both the instant and the zone offset
 * decide what counts as a new day. The later tests cover the one-way feature flags, the order of
 * work at a start, and what Load repairs in a stored record.
 */
#include "tests/game/data/RecordFixture.h"

#include "game/data/PlayerRecords.h"
#include "kit/utils/TimeUtils.h"
#include "tests/support/CapturedLog.h"

using engine::DeviceClock;
using engine::Prefs;
using game::GameData;

namespace {

class GameDataTest : public recordtest::RecordFixture {};

// Turns a wall-clock reading in July 2024 into the Unix time at which a zone `offset` seconds
// ahead of UTC shows it. Local time is UTC plus the offset, so the offset is taken away: 23:59 on
// the 9th at +7 h is 16:59 UTC, and at -8 h it is 07:59 UTC on the 10th.
std::int64_t LocalAt(int offset, int day, int hour, int minute) {
    return DeviceClock::FromUtc({2024, 7, day, hour, minute, 0}) - offset;
}

} // namespace

TEST_F(GameDataTest, ANewPlayerIsStoredExactlyAsDocumented) {
    // Must equal the start time that the fixture's SetUp gives the clock, because a created player
    // takes both of its timestamps from there.
    const std::int64_t T = 1700000000;
    GameData::SetInstance(GameData::CreateGameData());
    GameData::Save();
    const std::string t = std::to_string(T);
    // The whole text is compared, so the names and the order of the members are fixed here along
    // with their values.
    EXPECT_EQ(Prefs::GetString("game_data"),
              "{\"level\":1,\"lastPlayingUnixTime\":" + t +
                  ",\"progressHintRewardId\":1,\"numberOfLevelProgressHintReward\":0,"
                  "\"pieceHint\":0,\"hint\":2,\"timeup\":0,\"hasSpinFree\":false,"
                  "\"stackSpinFree\":0,\"hasSpinAds\":false,\"lastSpinUnixTime\":" +
                  t +
                  ",\"totalNumberOfSpin\":0,\"notifyCanSpinAdsAgain\":false,\"hasRated\":false,"
                  "\"winLevel\":0,\"winLevelLegend\":0,\"numberOfBoosterUse\":0,"
                  "\"numberOfVideoAdsWatched\":0,\"numberOfSpin\":0,\"numberOfCollectPet\":0,"
                  "\"dailyRewardClaimDailyReward\":[],\"hasClaimedBigDailyReward\":false,"
                  "\"forceShowDailyPopupInDay\":false}");
    EXPECT_EQ(Prefs::Store().PendingChanges(), 0u) << "Save flushes";
}

TEST_F(GameDataTest, LoadReadsWhatSaveWroteAndMissingMembersKeepTheirDefaults) {
    auto data = GameData::CreateGameData();
    data->level = 14;
    data->hasSpinAds = true;
    // The repeated 2 has to survive the round trip, since the claims are a list and not a set.
    data->dailyRewardClaimDailyReward = {2, 2, 5};
    // Set to the opposite of its default, so that reading true after Load shows the value did not
    // come from the stored text.
    data->changeAnimationProgressHintReward = false;
    GameData::Save(data.get());
    GameData::Load();
    ASSERT_TRUE(GameData::Instance());
    EXPECT_EQ(GameData::Instance()->ToJson(), data->ToJson());
    EXPECT_TRUE(GameData::Instance()->changeAnimationProgressHintReward) << "never stored";

    Prefs::SetString("game_data", "{\"hint\":9,\"unknownMember\":\"ignored\"}");
    GameData::Load();
    EXPECT_EQ(GameData::Instance()->hint, 9);
    EXPECT_EQ(GameData::Instance()->level, 1);
    EXPECT_EQ(GameData::Instance()->progressHintRewardId, 1);

    // With the key gone Load still installs a record, equal to a plain GameData. GameRecord::Load
    // differs: it leaves no instance at all.
    Prefs::Delete("game_data");
    GameData::Load();
    EXPECT_EQ(GameData::Instance()->ToJson(), GameData().ToJson());
}

TEST_F(GameDataTest, SaveWithoutAPlayerWritesNothing) {
    GameData::Save();
    EXPECT_FALSE(Prefs::Has("game_data"));
}

TEST_F(GameDataTest, TheDayResetsAtLocalMidnightInEveryZone) {
    // UTC, a zone to the east, one to the west and one with a half hour. At -8 h the UTC date is
    // already the 10th before local midnight, so comparing UTC days would miss the change.
    for (int offset : {0, 7 * 3600, -8 * 3600, 5 * 3600 + 30 * 60}) {
        SCOPED_TRACE(offset);
        // The clock has to be set before the player is created, because the record's timestamps
        // are read from it.
        SetClock(LocalAt(offset, 9, 23, 59), offset);
        auto data = GameData::CreateGameData();
        data->level = 8;
        data->totalNumberOfSpin = 4;
        data->stackSpinFree = 2;
        data->hasSpinFree = true;
        data->winLevel = 3;
        data->numberOfSpin = 2;
        data->numberOfCollectPet = 6;
        data->ClaimDailyReward(1);
        data->ClaimBigDailyReward();

        // This is 23:59:59, the last second of the 9th, so the check must leave the counters
        // alone.
        Clock().Set(LocalAt(offset, 9, 23, 59) + 59);
        data->CheckNewDay();
        EXPECT_EQ(data->winLevel, 3) << "still the same local day";

        // Moves the instant to 00:01 on the 10th and keeps the offset that SetClock installed.
        Clock().Set(LocalAt(offset, 10, 0, 1));
        // Capturing starts after the same-day check, so the logged line can come from the second
        // check alone.
        testsupport::CapturedLog log;
        data->CheckNewDay();
        EXPECT_TRUE(log.Contains("SetNewDay"));
        EXPECT_EQ(data->winLevel, 0);
        EXPECT_EQ(data->numberOfSpin, 0);
        EXPECT_EQ(data->numberOfCollectPet, 0);
        EXPECT_TRUE(data->dailyRewardClaimDailyReward.empty());
        EXPECT_FALSE(data->hasClaimedBigDailyReward);
        EXPECT_FALSE(data->hasSpinFree);
        // These four values belong to the player and not to the day: banked spins, hints, level
        // and the lifetime spin count outlast the reset.
        EXPECT_EQ(data->stackSpinFree, 2);
        EXPECT_EQ(data->hint, 2);
        EXPECT_EQ(data->level, 8);
        EXPECT_EQ(data->totalNumberOfSpin, 4);
        EXPECT_EQ(data->lastPlayingUnixTime, Clock().NowUnix());
        EXPECT_EQ(data->lastSpinUnixTime, Clock().NowUnix());
    }
}

TEST_F(GameDataTest, AnAdvertSpinWaitsAnHour) {
    GameData data;
    data.lastPlayingUnixTime = Clock().NowUnix();
    data.SpinAds();
    EXPECT_EQ(data.numberOfSpin, 1);

    // One second short of the hour: SpinAds does nothing and both counts stay at 1. The next
    // second makes exactly 3600, which is enough, so the limit is inclusive.
    Clock().Advance(3599);
    EXPECT_FALSE(data.CanSpinAds());
    data.SpinAds();
    EXPECT_EQ(data.numberOfSpin, 1);
    EXPECT_EQ(data.totalNumberOfSpin, 1);

    Clock().Advance(1);
    EXPECT_TRUE(data.CanSpinAds());
    data.SpinAds();
    EXPECT_EQ(data.numberOfSpin, 2);
    EXPECT_EQ(data.totalNumberOfSpin, 2);
    EXPECT_EQ(data.lastSpinUnixTime, Clock().NowUnix());
}

TEST_F(GameDataTest, FreeSpinsUseTheDailyOneThenTheBank) {
    GameData data;
    // SpinFree also checks for a new day, so the stamp must be today's, or the reset would clear
    // the counts tested below.
    data.lastPlayingUnixTime = Clock().NowUnix();
    data.stackSpinFree = 1;
    // Today's free spin plus the one in the bank. The first SpinFree sets hasSpinFree, the second
    // takes stackSpinFree from 1 to 0, and the third finds nothing.
    EXPECT_EQ(data.TotalCanFreeSpin(), 2);
    data.SpinFree();
    EXPECT_TRUE(data.hasSpinFree);
    data.SpinFree();
    EXPECT_EQ(data.stackSpinFree, 0);
    EXPECT_FALSE(data.CanSpinFree());
    data.SpinFree();
    EXPECT_EQ(data.numberOfSpin, 2) << "nothing left, nothing counted";
    EXPECT_EQ(data.totalNumberOfSpin, 2);
}

TEST_F(GameDataTest, ASpinAcrossMidnightIsCountedThenWiped) {
    GameData data;
    data.lastPlayingUnixTime = Clock().NowUnix();
    // A whole day ahead gives another local date whatever the hour of the start time.
    Clock().Advance(86400);
    // The spin raises both counts to 1 before the day check runs. The reset then takes
    // numberOfSpin back to 0 and leaves totalNumberOfSpin at 1.
    data.SpinFree();
    EXPECT_EQ(data.numberOfSpin, 0);
    EXPECT_EQ(data.totalNumberOfSpin, 1);
    EXPECT_FALSE(data.hasSpinFree) << "the reset gives today's free spin back";
}

TEST_F(GameDataTest, BoosterStockNeverGoesNegative) {
    GameData data;
    // A plain GameData holds no hints, unlike a created player, who has 2. Consuming from the
    // empty stock keeps it at 0 but still counts as a use.
    data.ConsumeHint();
    EXPECT_EQ(data.hint, 0);
    EXPECT_EQ(data.numberOfBoosterUse, 1);
    data.AddHint(-3);
    data.AddTimeUp(-1);
    data.AddPieceHint(-5);
    EXPECT_EQ(data.hint, 0);
    EXPECT_EQ(data.timeup, 0);
    EXPECT_EQ(data.pieceHint, 0);
    data.AddPieceHint(10);
    data.ConsumePieceHint(5);
    EXPECT_EQ(data.pieceHint, 5);
    data.AddTimeUp(1);
    data.ConsumeTimeUp();
    data.ConsumeTimeUp();
    EXPECT_EQ(data.timeup, 0);
    // One hint and two time-ups make 3. The second ConsumeTimeUp counts although the stock was
    // already empty, and ConsumePieceHint adds nothing.
    EXPECT_EQ(data.numberOfBoosterUse, 3);
}

TEST_F(GameDataTest, WinsAndTheProgressReward) {
    GameData data;
    // Each call raises the level and the progress count by one, from level 1 to 3 here, while the
    // argument decides which of the two win counters goes up.
    data.NextLevel(false);
    data.NextLevel(true);
    EXPECT_EQ(data.level, 3);
    EXPECT_EQ(data.winLevel, 1);
    EXPECT_EQ(data.winLevelLegend, 1);
    EXPECT_EQ(data.NumberOfLevelProgressHintReward(), 2);
    EXPECT_FALSE(data.HasPlayAnimationChangeProgressHintReward());
    data.SetPlayAnimationChangeProgressHintReward();
    data.ResetProgressHintReward();
    EXPECT_EQ(data.ProgressHintRewardId(), 2);
    EXPECT_EQ(data.NumberOfLevelProgressHintReward(), 0);

    data.FirstUnlockDailyMissionFeature();
    // winLevel reads 1 before the call as well, so it is the drop of winLevelLegend from 1 to 0
    // and the popup flag that show the effect.
    EXPECT_EQ(data.winLevel, 1);
    EXPECT_EQ(data.winLevelLegend, 0);
    EXPECT_TRUE(data.forceShowDailyPopupInDay);
}

TEST_F(GameDataTest, TheFlagsAreOneWayAndFlushedAtOnce) {
    // One row per flag, with plain function pointers so the same steps run on each pair. The key
    // lets the test look at the store without going through the getter.
    struct Flag {
        const char* key;
        bool (*get)();
        void (*set)(bool);
    };
    const Flag flags[] = {
        {"gameplay_tutorial", GameData::GameplayTutorial, GameData::SetGameplayTutorial},
        {"tutorial_04", GameData::Tutorial04, GameData::SetTutorial04},
        {"spin_unlocked", GameData::SpinUnlocked, GameData::SetSpinUnlocked},
        {"mission_unlocked", GameData::MissionUnlocked, GameData::SetMissionUnlocked},
    };
    for (const Flag& flag : flags) {
        SCOPED_TRACE(flag.key);
        EXPECT_FALSE(flag.get());
        flag.set(false);
        EXPECT_FALSE(Prefs::Has(flag.key)) << "setting false writes nothing";
        flag.set(true);
        EXPECT_EQ(Prefs::GetInt(flag.key), 1);
        EXPECT_EQ(Prefs::Store().PendingChanges(), 0u);
        // Once set, a flag cannot be taken back through its setter; the getter still reads true.
        flag.set(false);
        EXPECT_TRUE(flag.get());
        Prefs::SetInt(flag.key, 2);
        EXPECT_FALSE(flag.get()) << "only a stored 1 reads as set";
    }
}

// Every start loads the records and then checks for a new day, before anything saves: a pause
// or quit would otherwise stamp the old day's counters with today's date.
TEST_F(GameDataTest, AStartAfterLocalMidnightClearsTheDaysCountersOnce) {
    const int offset = 2 * 3600;
    SetClock(LocalAt(offset, 9, 23, 50), offset);
    // The result is true on this empty store and false on the next start, when SaveAll has already
    // written the records.
    EXPECT_TRUE(game::PlayerRecords::LoadAtStart());
    GameData::Instance()->winLevel = 3;
    GameData::Instance()->numberOfSpin = 2;
    GameData::Instance()->hasSpinFree = true;
    game::PlayerRecords::SaveAll();

    Clock().Set(LocalAt(offset, 10, 0, 5));
    EXPECT_FALSE(game::PlayerRecords::LoadAtStart());
    EXPECT_EQ(GameData::Instance()->winLevel, 0);
    EXPECT_EQ(GameData::Instance()->numberOfSpin, 0);
    EXPECT_FALSE(GameData::Instance()->hasSpinFree);
    GameData::Instance()->winLevel = 1;
    // Saves the new win on the 10th, so the third start loads a record already stamped with the
    // current day.
    game::PlayerRecords::SaveAll();

    Clock().Advance(600);
    game::PlayerRecords::LoadAtStart();
    EXPECT_EQ(GameData::Instance()->winLevel, 1) << "the same day is not reset again";
}

TEST_F(GameDataTest, NegativeCountsAndUnknownOrRepeatedClaimsAreCleanedAtLoadWithAWarning) {
    // `warned` tells whether Load must log a line naming the record. The first row is valid and
    // has to load quietly.
    struct Case {
        const char* stored;
        int hint, numberOfSpin;
        // Entries outside the accepted range are dropped, here 9 and -1. The repeated 2 in the
        // short list stays, while the nine-entry list comes back with one of each.
        std::vector<int> claimed;
        bool warned;
    } cases[] = {
        {R"({"hint":3,"numberOfSpin":2,"dailyRewardClaimDailyReward":[0,4]})", 3, 2, {0, 4}, false},
        {R"({"hint":-4,"numberOfSpin":-1})", 0, 0, {}, true},
        {R"({"dailyRewardClaimDailyReward":[2,2,9,-1,6]})", 0, 0, {2, 2, 6}, true},
        {R"({"dailyRewardClaimDailyReward":[0,1,1,2,2,3,3,4,4]})", 0, 0, {0, 1, 2, 3, 4}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh capture for each row, so that a warning from one row cannot answer for another.
        testsupport::CapturedLog log;
        Prefs::SetString("game_data", c.stored);
        GameData::Load();
        GameData* data = GameData::Instance();
        EXPECT_EQ(data->hint, c.hint);
        EXPECT_EQ(data->numberOfSpin, c.numberOfSpin);
        EXPECT_EQ(data->dailyRewardClaimDailyReward, c.claimed);
        EXPECT_EQ(log.Contains("Stored record \"game_data\""), c.warned);
    }
}
