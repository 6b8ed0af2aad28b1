/*
 * Tests the two popups shown when a level is lost, one for running out of hearts and one for
 * running out of time. The fixture wires both popups to the played level and replaces the advert
 * port with a scripted one, so a test decides when and how an advert ends. A typical test loses a
 * level, taps watch or try again, then checks the shared GameRecord, the screen's countdown, the
 * stored record and the pending analytics events. Closing and scene loads need engine time, so
 * tests advance the app before checking them.
 */
#include "tests/game/main/lose/ScreenContentFixture.h"

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameRecord.h"
#include "game/main/lose/LosePopup.h"
#include "game/main/lose/LosePopupTimer.h"
#include "kit/gui/KitButton.h"
#include "kit/gui/KitTooltip.h"
#include "kit/gui/KitTooltipManager.h"
#include "kit/sdk/KitAdPort.h"
#include "kit/sdk/KitSDKUtils.h"
#include "sdk/FirebaseManager.h"
#include "tests/support/EventRecorder.h"

#include <functional>
#include <string>
#include <vector>

namespace gamecontrollertest {
namespace {

using game::GameRecord;
using game::LosePopup;
using game::LosePopupBase;
using game::LosePopupTimer;

// Rewarded adverts that answer at once (watched or not), or are held until the test answers.
struct ScriptedAds : kit::KitAdPort {
    bool watched = true;
    bool hold = false;
    int asked = 0;
    // Filled only while hold is set. Calling it does not clear it, so it keeps the last held
    // answer until a new request replaces it.
    std::function<void(bool)> pending;
    bool IsInitialize() const override { return true; }
    void ShowRewarded(std::function<void(bool)> done) override {
        ++asked;
        if (hold) {
            pending = std::move(done);
        } else {
            done(watched);
        }
    }
    void ShowInterstitials(bool, std::function<void(bool)> done) override { done(false); }
};

// A level in play (the fixture's levels: 1-2 normal, 3 legendary with 90 seconds) lost, with
// both popups built from their shipped layouts and a stand-in gameplay scene to reload.
class LosePopupTest : public ScreenContentFixture {
protected:
    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
    LosePopup* hearts = nullptr;
    LosePopupTimer* timer = nullptr;
    int mainSceneLoads = 0;

    // The base runs first because the popups need the content root it sets, and the config,
    // controller and screen wired in below come from it.
    void SetUp() override {
        ScreenContentFixture::SetUp();
        kit::KitSDKUtils::SetAdPort(ads);
        kit::KitTooltipManager::Create();
        // Counting loads instead of building a scene lets a test tell a retry, which reloads the
        // level's scene, from a revive, which must not.
        app.engine().Scenes().Register("MainScene", [this](engine::Scene&) { ++mainSceneLoads; });
        hearts = LosePopup::Create();
        timer = LosePopupTimer::Create();
        ASSERT_TRUE(hearts && timer);
        hearts->config = timer->config = config.get();
        hearts->_gameController = controller;
        hearts->_gameControllerUI = timer->_gameControllerUi = screen;
    }
    void TearDown() override {
        kit::KitSDKUtils::SetAdPort(nullptr);
        ScreenContentFixture::TearDown();
    }

    // Plays `level` with two cats found, then runs out of hearts (or of time, with `secondsLeft`
    // left on the countdown) and opens the matching popup.
    void LoseLevel(int level, int secondsLeft = 0, bool byTime = false) {
        PlayLevel(level);
        controller->Select(*Cat(1));
        controller->Select(*Cat(2));
        screen->counter = secondsLeft;
        if (byTime) {
            timer->Show(level);
        } else {
            GameRecord::Instance()->Heart = 0;
            controller->UpdateRecord();
            hearts->Show(level, config->IsLegendMode(level));
        }
        app.Advance(hearts->OpenDuration() + 0.05);
    }
    // The extra 0.05 seconds carries the clock past the end of the close, when the popup object
    // turns inactive.
    void FinishClose(LosePopupBase& popup) { app.Advance(popup.CloseDuration() + 0.05); }
    static std::vector<std::string> Events() {
        return sdk::FirebaseManager::Instance()->PendingEvents();
    }
    static std::string StoredRecord() { return engine::Prefs::GetString(GameRecord::KEY); }
};

TEST_F(LosePopupTest, HeartReviveRefillsInPlaceAndNamesTheLevelKind) {
    struct Case {
        int level;
        const char* event;
    };
    // Both levels start with no hearts, two cats found and 42 seconds, so the revive must give 5
    // hearts while the 42 seconds and both cats stay. Only the event name differs by level kind.
    for (Case c : {Case{2, "revive_normal_2"}, Case{3, "revive_legend_heart_3"}}) {
        SCOPED_TRACE(c.level);
        testsupport::EventRecorder<> revived(hearts->OnRevived);
        LoseLevel(c.level, 42);
        hearts->btn_watch->Tap();
        EXPECT_EQ(GameRecord::Instance()->Heart, 5);
        EXPECT_NE(StoredRecord().find("\"Heart\":5"), std::string::npos) << StoredRecord();
        EXPECT_EQ(controller->CurrentHeart(), 5);
        EXPECT_EQ(revived.Count(), 1u);
        EXPECT_EQ(screen->counter, 42) << "a legendary level keeps the seconds it had";
        EXPECT_EQ(GameRecord::Instance()->IdsCatFound.Size(), 2u);
        EXPECT_EQ(Events().back(), c.event);
        FinishClose(*hearts);
        EXPECT_FALSE(hearts->gameObject().activeSelf());
        EXPECT_EQ(mainSceneLoads, 0);
    }
}

TEST_F(LosePopupTest, TimeReviveSetsExactlyThirtySecondsAndLeavesHearts) {
    EXPECT_EQ(timer->txt_boostTime->text, "+30 sec");
    // The revive sets the countdown and does not add to it: with 4 seconds left the result is 30,
    // not 34.
    for (int left : {0, 4}) {
        SCOPED_TRACE(left);
        LoseLevel(3, left, true);
        int heartsBefore = controller->CurrentHeart();
        timer->btn_watch->Tap();
        EXPECT_EQ(screen->counter, 30);
        EXPECT_EQ(controller->CurrentHeart(), heartsBefore);
        EXPECT_EQ(Events().back(), "revive_legend_time_3");
        FinishClose(*timer);
        EXPECT_FALSE(timer->gameObject().activeSelf());
    }
}

TEST_F(LosePopupTest, AFailedAdvertGrantsNothingAndLeavesThePopupUsable) {
    LoseLevel(3, 0, true);
    size_t events = Events().size();
    ads->watched = false;
    timer->btn_watch->Tap();
    app.Advance(1);
    EXPECT_TRUE(timer->gameObject().activeSelf());
    EXPECT_EQ(screen->counter, 0);
    EXPECT_EQ(Events().size(), events);
    auto* tooltip = kit::KitTooltipManager::Instance()->Last();
    ASSERT_TRUE(tooltip);
    ASSERT_TRUE(tooltip->txtTooltip);
    EXPECT_EQ(tooltip->txtTooltip->text, "No ads available");
    ads->watched = true;
    EXPECT_TRUE(timer->btn_watch->Tap());
    EXPECT_EQ(screen->counter, 30);
}

TEST_F(LosePopupTest, TapsWhileTheAdvertLoadsDoNothingAndALateAnswerIsDropped) {
    LoseLevel(2);
    ads->hold = true;
    // With the answer held, the first tap leaves the request open. The second tap must not ask
    // again, so asked stays 1, and try again must neither reset the record nor load the scene.
    hearts->btn_watch->Tap();
    hearts->btn_watch->Tap();
    hearts->btn_again->Tap();
    app.Step();
    EXPECT_EQ(ads->asked, 1);
    EXPECT_EQ(mainSceneLoads, 0);
    EXPECT_EQ(GameRecord::Instance()->IdsCatFound.Size(), 2u) << "no reset while waiting";
    ads->pending(true);
    EXPECT_EQ(controller->CurrentHeart(), 5);
    FinishClose(*hearts);

    // An answer that comes after the popup has gone touches nothing.
    GameRecord::Instance()->Heart = 0;
    hearts->Show(2, false);
    app.Advance(hearts->OpenDuration());
    hearts->btn_watch->Tap();
    // Destroyed while the advert is still open, so the callback in pending outlives its popup; the
    // true answer must then leave the heart count at 0.
    engine::GameObject::DestroyImmediate(&hearts->gameObject());
    ads->pending(true);
    EXPECT_EQ(GameRecord::Instance()->Heart, 0);
}

// fullTime is the countdown expected in the fresh record: 0 for a level without a time limit, 90
// for the legendary one.
struct RetryCase {
    int level;
    bool byTime;
    int fullTime;
};

class LoseRetryTest : public LosePopupTest, public testing::WithParamInterface<RetryCase> {};

// A heart revive comes first where the level ran out of hearts: the retry still forgets it all.
TEST_P(LoseRetryTest, TryAgainStartsTheLevelOverFromAFreshRecord) {
    RetryCase c = GetParam();
    LosePopupBase& popup = c.byTime ? static_cast<LosePopupBase&>(*timer) : *hearts;
    LoseLevel(c.level, 12, c.byTime);
    // The watch tap fills the hearts and closes the popup, so the level has to be lost a second
    // time before try again can be tapped.
    if (!c.byTime) {
        hearts->btn_watch->Tap();
        FinishClose(popup);
        GameRecord::Instance()->Heart = 0;
        hearts->Show(c.level, c.level == 3);
        app.Advance(popup.OpenDuration());
    }
    testsupport::EventRecorder<> again(popup.OnAgain);
    // Counted after the optional revive, whose own event would otherwise be mistaken for one sent
    // by the retry.
    size_t events = Events().size();
    popup.btn_again->Tap();
    GameRecord* record = GameRecord::Instance();
    EXPECT_EQ(record->Level, c.level);
    EXPECT_EQ(record->Heart, 5);
    EXPECT_EQ(record->RemainTime, c.fullTime);
    EXPECT_EQ(record->IdsCatFound.Size(), 0u);
    EXPECT_NE(StoredRecord().find("\"IdsCatFound\":[]"), std::string::npos) << StoredRecord();
    EXPECT_EQ(again.Count(), 1u);
    EXPECT_EQ(Events().size(), events) << "a retry sends no event";
    EXPECT_FALSE(popup.btn_again->Tap()) << "closing: a second tap does nothing";
    app.Step();
    EXPECT_EQ(mainSceneLoads, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, LoseRetryTest,
                         testing::Values(RetryCase{2, false, 0}, RetryCase{3, false, 90},
                                         RetryCase{3, true, 90}),
                         [](const testing::TestParamInfo<RetryCase>& info) {
                             // The names must differ and hold only letters, digits or underscores,
                             // as googletest requires; the third case becomes Level3ByTime.
                             return "Level" + std::to_string(info.param.level) +
                                    (info.param.byTime ? "ByTime" : "ByHearts");
                         });

// A level played again for a look (not the player's current one) is retried on a fresh look
// record: the player's own level in progress keeps its found cats.
TEST_F(LosePopupTest, TryAgainOnALevelPlayedForALookLeavesThePlayersRecord) {
    PlayLevel(2);
    controller->Select(*Cat(1));
    GameRecord::Save();
    // The player's level is 2 while the controller loads 1, which is what makes this play a look
    // and not progress. The save just before holds level 2 with one found cat, the state the retry
    // must leave as it is.
    game::GameData::Instance()->level = 2;
    controller->LoadLevel(1);
    ASSERT_FALSE(controller->PlaysForProgress());
    hearts->Show(1, false);
    app.Advance(hearts->OpenDuration());
    hearts->btn_again->Tap();
    EXPECT_EQ(GameRecord::Instance()->Level, 2);
    EXPECT_EQ(GameRecord::Instance()->IdsCatFound.Size(), 1u);
    app.Step();
    EXPECT_EQ(mainSceneLoads, 1);
}

TEST_F(LosePopupTest, TheBackdropDoesNotClose) {
    LoseLevel(2);
    for (LosePopupBase* popup :
         {static_cast<LosePopupBase*>(hearts), static_cast<LosePopupBase*>(timer)}) {
        popup->Show();
        app.Advance(popup->OpenDuration());
        // The mask click is followed by more than a full close, so a popup that had begun to close
        // would be inactive by the check.
        popup->mask->Click();
        app.Advance(popup->CloseDuration() + 0.1);
        EXPECT_TRUE(popup->gameObject().activeSelf());
    }
}

} // namespace
} // namespace gamecontrollertest
