#include "game/main/GameControllerUI.h"

#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/main/GameController.h"
#include "game/main/LevelBot.h"
#include "game/main/MainScene.h"
#include "game/main/hud/BoosterTimeButton.h"
#include "game/main/hud/CountdownContainer.h"
#include "game/main/hud/HintButton.h"
#include "game/main/hud/MagicStickButton.h"
#include "kit/gui/KitButton.h"
#include "kit/sdk/KitAdPort.h"
#include "kit/sdk/KitSDKUtils.h"
#include "sdk/FirebaseManager.h"
#include "tests/game/main/GameScreenFixture.h"
#include "tests/game/main/ShippedContent.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>

using game::GameControllerUI;
using game::GameData;
using game::MainScene;

namespace {

// Rewarded adverts that answer at once (watched or not) or wait for the test; interstitials
// are counted and finish at once.
struct ScriptedAds : kit::KitAdPort {
    bool watched = true;
    bool hold = false;
    int rewardedAsked = 0;
    int interstitialsAsked = 0;
    std::function<void(bool)> pending;
    bool IsInitialize() const override { return true; }
    void ShowRewarded(std::function<void(bool)> done) override {
        ++rewardedAsked;
        if (hold) {
            pending = std::move(done);
        } else {
            done(watched);
        }
    }
    void ShowInterstitials(bool, std::function<void(bool)> done) override {
        ++interstitialsAsked;
        done(false);
    }
};

// The gameplay scene on the shipped content, for a player past the guided first level.
class GameControllerUITest : public GameScreenFixture {
protected:
    void SetUp() override {
        GameScreenFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        kit::KitSDKUtils::SetAdPort(ads);
        sdk::FirebaseManager::Instance(); // the analytics manager the game's start makes
    }
    void TearDown() override { kit::KitSDKUtils::SetAdPort(nullptr); }

    // Opens `level` as the player's own and waits until it takes taps.
    GameControllerUI& Open(int level) {
        GameData::Instance()->level = level;
        MainScene::level = level;
        app.engine().Scenes().LoadScene(MainScene::NAME);
        app.StepFrames(2);
        GameControllerUI* screen = GameControllerUI::Current();
        EXPECT_NE(screen, nullptr);
        EXPECT_TRUE(app.StepUntil([screen] { return screen->Controller()->IsEnableInteract(); }));
        return *screen;
    }
    int FirstLegendaryLevel() const {
        for (int level = 1; level <= config->LevelCount(); ++level) {
            if (config->IsLegendMode(level)) {
                return level;
            }
        }
        return 0;
    }
    void TapEmpty(GameControllerUI& screen) {
        game::LevelBot bot(*screen.Controller(), [this] { app.Step(); }, {0, false});
        engine::Vec2 empty;
        ASSERT_TRUE(bot.FindEmptyPoint(empty));
        bot.Tap(empty);
    }
    static std::vector<std::string> Events() {
        return sdk::FirebaseManager::Instance()->PendingEvents();
    }
    static bool Sent(const std::string& name) {
        auto events = Events();
        return std::find(events.begin(), events.end(), name) != events.end();
    }
    // Cats hinted so far in the level's record.
    static std::size_t Hinted(GameControllerUI& screen) {
        return screen.Controller()->Record()->IdsCatLookUp.Size();
    }
    static std::string TimerText(GameControllerUI& screen) { return screen.txtTimer->text; }

    std::shared_ptr<ScriptedAds> ads = std::make_shared<ScriptedAds>();
};

} // namespace

TEST_F(GameControllerUITest, TheBadgeShowsStockAdvertOrInfinity) {
    GameControllerUI& screen = Open(2);
    game::HintButton& badge = *screen.toolBtnHint;
    struct Case {
        int stock;
        bool quantity, advert;
        const char* text;
    };
    for (Case c :
         {Case{0, false, true, ""}, Case{1, true, false, "x1"}, Case{3, true, false, "x3"}}) {
        SCOPED_TRACE(c.stock);
        GameData::Instance()->hint = c.stock;
        badge.SetStatus();
        EXPECT_EQ(badge.quantityContainer->activeSelf(), c.quantity);
        EXPECT_EQ(badge.adContainer->activeSelf(), c.advert);
        EXPECT_FALSE(badge.infinity->gameObject().activeSelf());
        EXPECT_EQ(badge.txtQuantity->text, c.text);
    }

    // In the first level hints are free: only the infinity sign, also after a hint.
    GameControllerUI& first = Open(1);
    int stock = GameData::Instance()->hint;
    first.Hint();
    EXPECT_EQ(GameData::Instance()->hint, stock) << "a first-level hint is free";
    EXPECT_TRUE(first.toolBtnHint->infinity->gameObject().activeSelf());
    EXPECT_FALSE(first.toolBtnHint->adContainer->activeSelf());
}

// A hint from the stock, from a watched advert and from a failed one: only a given hint is paid
// for, and a failed advert leaves the screen as it was.
TEST_F(GameControllerUITest, AHintIsPaidFromStockOrByAnAdvertThatWasWatched) {
    struct Case {
        int stock;
        bool watched;
        int stockAfter, boostersUsed;
        bool hinted;
        const char* event;
    };
    for (Case c :
         {Case{2, true, 1, 1, true, "lookup_free_2"}, Case{0, true, 0, 0, true, "lookup_reward_2"},
          Case{0, false, 0, 0, false, nullptr}}) {
        SCOPED_TRACE(std::to_string(c.stock) + (c.watched ? " watched" : " no advert"));
        GameData::Instance()->hint = c.stock;
        game::GameRecord::Save(nullptr); // each case on a fresh level
        GameControllerUI& screen = Open(2);
        ads->watched = c.watched;
        int used = GameData::Instance()->NumberOfBoosterUse();
        std::size_t events = Events().size();
        screen.Hint();
        EXPECT_EQ(GameData::Instance()->hint, c.stockAfter);
        EXPECT_EQ(GameData::Instance()->NumberOfBoosterUse() - used, c.boostersUsed);
        EXPECT_EQ(Hinted(screen), c.hinted ? 1u : 0u);
        EXPECT_EQ(screen.Controller()->IsEnableInteract(), !c.hinted) << "a hint has the controls";
        if (c.event) {
            EXPECT_EQ(Events().back(), c.event);
        } else {
            EXPECT_EQ(Events().size(), events) << "a failed advert sends no event";
        }
        EXPECT_TRUE(app.StepUntil([&] { return screen.Controller()->IsEnableInteract(); }));
    }
}

// Quick double presses, a booster while an advert is loading, and an advert closed early: one
// use at most, nothing charged without the booster, and the screen usable afterwards.
TEST_F(GameControllerUITest, ABoosterWorksOnceWhateverIsPressedMeanwhile) {
    GameData::Instance()->hint = 2;
    GameControllerUI& screen = Open(2);
    screen.Hint();
    screen.Hint();
    screen.btn_hint->Tap();
    EXPECT_EQ(GameData::Instance()->hint, 1);

    ASSERT_TRUE(app.StepUntil([&] { return screen.Controller()->IsEnableInteract(); }));
    GameData::Instance()->hint = 0;
    ads->hold = true;
    screen.Hint();
    screen.Hint();
    screen.UseMagicStick();
    EXPECT_EQ(ads->rewardedAsked, 1) << "one advert while one is loading";
    EXPECT_TRUE(screen.AdPending());
    ads->pending(false); // closed before the end
    EXPECT_FALSE(screen.AdPending());
    EXPECT_EQ(Hinted(screen), 1u) << "only the hint from the stock";
    EXPECT_TRUE(screen.Controller()->IsEnableInteract());
    EXPECT_EQ(GameData::Instance()->hint, 0);

    // The screen is usable again: the next watched advert gives the hint.
    ads->hold = false;
    screen.Hint();
    EXPECT_EQ(Hinted(screen), 2u);
}

// The legendary clock: 00:00 stays a full second; a wrong tap takes 5 seconds (and with 3 left,
// ends the time at once); added time lifts the alarm.
TEST_F(GameControllerUITest, TheLegendaryClockTicksTakesAndGivesTime) {
    int legendary = FirstLegendaryLevel();
    ASSERT_GT(legendary, 0);
    GameControllerUI& screen = Open(legendary);
    ASSERT_TRUE(screen.timer->activeSelf());
    EXPECT_TRUE(screen.TimerRunning());

    screen.counter = 12;
    screen.StartModeLegendary();
    TapEmpty(screen);
    EXPECT_EQ(screen.counter, 7);
    EXPECT_EQ(TimerText(screen), "00:07");
    EXPECT_TRUE(screen.maskDecrease->activeSelf()) << "the -5 s flash";

    app.Advance(0.99 - 3 * testsupport::TestApp::FRAME);
    EXPECT_FALSE(screen.isInAlarmMode);
    app.Advance(0.02);
    EXPECT_EQ(screen.counter, 6);
    EXPECT_TRUE(screen.isInAlarmMode) << "alarm under 10 s";

    GameData::Instance()->timeup = 1;
    screen.counter = 8;
    screen.UseBoosterTime();
    EXPECT_EQ(screen.counter, 38);
    EXPECT_FALSE(screen.isInAlarmMode);
    EXPECT_EQ(GameData::Instance()->timeup, 0);
    EXPECT_TRUE(screen.txtIncreaseTime->gameObject().activeSelf());
    EXPECT_EQ(screen.txtIncreaseTime->text, "+30");

    screen.counter = 1;
    screen.StartModeLegendary();
    app.Advance(1.5);
    EXPECT_EQ(TimerText(screen), "00:00");
    EXPECT_TRUE(screen.PlayingOn()) << "00:00 has its second";
    app.Advance(0.6);
    EXPECT_TRUE(screen.OutOfTime());
    EXPECT_FALSE(screen.TimerRunning());
}

TEST_F(GameControllerUITest, AWrongTapWithThreeSecondsLeftEndsTheTimeAtOnce) {
    GameControllerUI& screen = Open(FirstLegendaryLevel());
    screen.counter = 3;
    int hearts = screen.Controller()->CurrentHeart();
    TapEmpty(screen);
    EXPECT_EQ(TimerText(screen), "00:00");
    EXPECT_TRUE(screen.OutOfTime());
    EXPECT_EQ(screen.Controller()->CurrentHeart(), hearts - 1);
}

// A revive by time sets exactly 30 seconds and runs the 3-2-1 before the clock goes on.
TEST_F(GameControllerUITest, ATimeReviveCountsThreeTwoOneThenRunsFromThirty) {
    GameControllerUI& screen = Open(FirstLegendaryLevel());
    screen.counter = 0;
    screen.CallbackTimerEnd();
    ASSERT_TRUE(screen.OutOfTime());
    screen.BoostTimerWhenLose();
    EXPECT_EQ(TimerText(screen), "00:30");
    EXPECT_TRUE(screen.countdownContainer->IsCounting());
    EXPECT_FALSE(screen.Controller()->IsEnableInteract());
    app.Advance(3 - 2 * testsupport::TestApp::FRAME);
    EXPECT_TRUE(screen.countdownContainer->IsCounting()) << "the 3-2-1 takes 3 seconds";
    EXPECT_FALSE(screen.TimerRunning());
    app.Advance(3 * testsupport::TestApp::FRAME);
    EXPECT_FALSE(screen.countdownContainer->gameObject().activeSelf());
    EXPECT_TRUE(screen.TimerRunning());
    EXPECT_TRUE(screen.Controller()->IsEnableInteract());
    EXPECT_EQ(screen.counter, 30);
}

TEST_F(GameControllerUITest, TheMagicStickOfferLastsFifteenSeconds) {
    GameControllerUI& screen = Open(2);
    game::MagicStickButton& stick = *screen.toolBtnMagicStick;
    EXPECT_FALSE(stick.gameObject().activeSelf()) << "hidden until offered";
    stick.Show();
    EXPECT_EQ(stick.timer->text, "00:15");
    app.Advance(10.02);
    EXPECT_EQ(stick.timer->text, "00:05");
    EXPECT_EQ(stick.timer->color.g, stick.alarmColor.g);
    EXPECT_TRUE(screen.btn_magicstick->IsInteractable());
    app.Advance(5);
    EXPECT_EQ(stick.timer->text, "00:00");
    EXPECT_FALSE(screen.btn_magicstick->IsInteractable()) << "the offer is over";
    EXPECT_TRUE(stick.gameObject().activeSelf());
}

// The win flow: the events right away, the interstitial only from the remote level on, the
// banner, then the lobby.
TEST_F(GameControllerUITest, AWinSendsItsEventsAndReturnsToTheLobby) {
    int lobbies = 0;
    app.engine().Scenes().Register("LobbyScene", [&](engine::Scene&) { ++lobbies; });
    engine::Prefs::SetInt("level_show_inter", 3);
    for (int level : {2, 3}) {
        SCOPED_TRACE(level);
        testsupport::CapturedLog log;
        GameControllerUI& screen = Open(level);
        int asked = ads->interstitialsAsked;
        auto hidden = screen.Controller()->AllItems();
        for (auto& cat : hidden) {
            screen.Controller()->Select(*cat);
        }
        ASSERT_TRUE(screen.Won());
        EXPECT_EQ(Events().back(), "win_level_" + std::to_string(level));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                                 "af_sendEvent completed_level_" + std::to_string(level)));
        EXPECT_FALSE(screen.winObject->activeSelf());
        app.Advance(0.55);
        EXPECT_EQ(ads->interstitialsAsked - asked, level >= 3 ? 1 : 0);
        EXPECT_TRUE(screen.winObject->activeSelf());
        app.Advance(1.5);
        EXPECT_EQ(lobbies, level - 1);
    }
}

// The level record can be replaced whole while the level is in play; the level play writes into
// the record that is current.
TEST_F(GameControllerUITest, AReplacedRecordIsTheOneTheLevelWritesTo) {
    GameControllerUI& screen = Open(2);
    game::GameRecord::ResetRecord(0);
    TapEmpty(screen);
    EXPECT_EQ(game::GameRecord::Instance()->Heart, 4);
    EXPECT_EQ(screen.txt_heart->text, "4");
}
