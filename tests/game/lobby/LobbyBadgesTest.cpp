/*
 * Checks when the lobby lights its spin and mission badges and when it reports that all daily
 * rewards are claimed. Each test writes the player's level, spin state and counters straight into
 * a fresh GameData, then calls a static function of LobbyControllerUI and looks at what its
 * callbacks received. The answers come only through callbacks, so the tests also have to notice a
 * callback that did not run.
 */
#include "engine/store/Prefs.h"
#include "game/data/GameData.h"
#include "game/lobby/LobbyControllerUI.h"
#include "kit/utils/TimeUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using game::GameData;
using game::LobbyControllerUI;

class LobbyBadgesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        GameData::SetInstance(std::make_unique<GameData>());
    }
    GameData& Data() { return *GameData::Instance(); }
    // The two badges as CheckNotify reports them (empty when it did not call back).
    std::pair<std::optional<bool>, std::optional<bool>> Badges() {
        std::optional<bool> spin, mission;
        LobbyControllerUI::CheckNotify([&spin](bool on) { spin = on; },
                                       [&mission](bool on) { mission = on; });
        return {spin, mission};
    }
};

TEST_F(LobbyBadgesTest, TheSpinBadgeNeedsLevelSevenAndASpinToHave) {
    struct Case {
        int level;
        bool usedFree, adsNotify, usedAds;
        bool badge;
    };
    for (const Case& c : {Case{6, false, false, false, false}, Case{7, false, false, false, true},
                          Case{7, true, false, false, false}, Case{7, true, true, false, true},
                          Case{7, true, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " used free " << c.usedFree
                                        << " ads notify " << c.adsNotify);
        // SetUp runs again so that each row starts from new data: hasSpinAds and lastSpinUnixTime
        // are written only for rows with usedAds and would otherwise carry over to a row placed
        // after them.
        SetUp();
        Data().level = c.level;
        Data().hasSpinFree = c.usedFree;
        Data().notifyCanSpinAdsAgain = c.adsNotify;
        if (c.usedAds) {
            Data().hasSpinAds = true;
            Data().lastSpinUnixTime = kit::TimeUtils::GetCurrentTime();
        }
        // An unset optional equals neither true nor false, so this also fails when the callback
        // never ran.
        EXPECT_EQ(Badges().first, c.badge);
    }
}

TEST_F(LobbyBadgesTest, TheMissionBadgeNeedsLevelElevenAndAReadyUnclaimedTask) {
    Data().winLevel = 1; // the first task (win one level) is ready
    Data().level = 10;
    EXPECT_EQ(Badges().second, false);
    Data().level = 11;
    EXPECT_EQ(Badges().second, true);
    // One win still completes task 0 and is short of the three that task 1 needs, so the claim
    // alone turns the badge off.
    Data().ClaimDailyReward(0);
    EXPECT_EQ(Badges().second, false);
}

TEST_F(LobbyBadgesTest, TheClaimedMarkCallsBackOnlyWhenAllSevenAreClaimed) {
    int calls = 0;
    for (int id = 0; id < 7; ++id) {
        LobbyControllerUI::CheckClaimAllDailyReward([&calls] { ++calls; });
        // Checked before this round's claim: at id 6 six rewards are claimed and the callback must
        // still be silent.
        EXPECT_EQ(calls, 0);
        Data().ClaimDailyReward(id);
    }
    LobbyControllerUI::CheckClaimAllDailyReward([&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
}

} // namespace
