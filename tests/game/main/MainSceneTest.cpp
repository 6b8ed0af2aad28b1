#include "game/main/MainScene.h"
#include "game/main/GameControllerUI.h"

#include "engine/core/Engine.h"
#include "engine/device/AppEvents.h"
#include "engine/device/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "game/GameConst.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/data/PlayerRecords.h"
#include "game/main/CatObject.h"
#include "game/main/GameController.h"
#include "game/main/GameControllerUI.h"
#include "game/main/LevelBot.h"
#include "game/main/lose/LosePopupTimer.h"
#include "tests/game/main/GameScreenFixture.h"
#include "tests/game/main/ShippedContent.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using game::GameControllerUI;
using game::GameData;
using game::MainScene;

namespace {

// The playable scene on the shipped content, with the player on level 1 in an empty store.
class MainSceneTest : public GameScreenFixture {
protected:
    // Opens `level` and waits until it takes taps (or, without a map, until it has started).
    GameControllerUI& Open(int level) {
        MainScene::level = level;
        app.engine().Scenes().LoadScene(MainScene::NAME);
        app.StepFrames(2);
        GameControllerUI* scene = GameControllerUI::Current();
        EXPECT_NE(scene, nullptr);
        if (scene->Controller()->Map()) {
            EXPECT_TRUE(app.StepUntil([scene] { return scene->Controller()->IsEnableInteract(); }));
        }
        return *scene;
    }
    game::GameController& Controller() { return *GameControllerUI::Current()->Controller(); }
    game::LevelBot Bot() {
        return game::LevelBot(Controller(), [this] { app.Step(); }, {0, false});
    }
    void FindAllCats() {
        auto hidden = Controller().AllItems();
        for (auto& cat : hidden) {
            Controller().Select(*cat);
        }
    }
    void TapEmpty() {
        engine::Vec2 empty;
        game::LevelBot bot = Bot();
        ASSERT_TRUE(bot.FindEmptyPoint(empty));
        bot.Tap(empty);
    }
    int FirstLegendaryLevel() const {
        for (int level = 1; level <= config->LevelCount(); ++level) {
            if (config->IsLegendMode(level)) {
                return level;
            }
        }
        return 0;
    }
    std::string StoredLevel() const {
        auto object = nlohmann::json::parse(engine::Prefs::GetString("game_data"));
        return std::to_string(object["level"].get<int>());
    }
};

} // namespace

// The counter counts the cat just found (the found event comes before the controller counts it).
TEST_F(MainSceneTest, TheFoundCounterCountsTheCatJustFound) {
    GameControllerUI& scene = Open(1);
    int total = Controller().NumAllCat();
    auto hidden = Controller().AllItems();
    Controller().Select(*hidden[0]);
    Controller().Select(*hidden[1]);
    EXPECT_NE(scene.StatusLine().find("Cats 2/" + std::to_string(total)), std::string::npos)
        << scene.StatusLine();
}

TEST_F(MainSceneTest, ALevelOutOfHeartsTakesNoMoreTaps) {
    // Unguided, and past the wrong-tap overlay, so that the taps reach the map.
    GameData::SetGameplayTutorial(true);
    GameData::SetTutorial04(true);
    GameControllerUI& scene = Open(1);
    game::CatObject& cat = *Controller().AllItems().front();
    engine::Vec2 point;
    game::LevelBot bot = Bot();
    ASSERT_TRUE(bot.FindTapPoint(cat, point));
    for (int i = 0; i < game::GameConst::MAX_HEART; ++i) {
        TapEmpty();
        app.Advance(1.2);
    }
    ASSERT_TRUE(scene.Lost());
    EXPECT_FALSE(Controller().IsEnableInteract());
    bot.Tap(point);
    EXPECT_TRUE(cat.CanActive()) << "a tap after the loss found a cat";
    EXPECT_EQ(Controller().CurrentCatFoundCount(), 0);
}

// The countdown runs out by the clock or by a wrong tap's 5-second penalty: both end the level
// the same way, taking no more taps.
TEST_F(MainSceneTest, BothWaysOfRunningOutOfTimeEndTheLevelAlike) {
    int legendary = FirstLegendaryLevel();
    ASSERT_GT(legendary, 0);
    GameData::Instance()->level = legendary;
    for (bool byPenalty : {false, true}) {
        SCOPED_TRACE(byPenalty ? "by the penalty" : "by the clock");
        game::GameRecord::Save(nullptr);
        GameControllerUI& scene = Open(legendary);
        scene.counter = 3;
        scene.StartModeLegendary(); // the clock's seconds start now
        if (byPenalty) {
            TapEmpty();
        } else {
            // 00:03, 00:02, 00:01 and 00:00 each stay a second before the time runs out.
            app.Advance(3.9);
            EXPECT_TRUE(scene.PlayingOn()) << "out of time before 00:00 had its second";
            app.Advance(0.2);
        }
        EXPECT_TRUE(scene.OutOfTime()) << scene.StatusLine();
        ASSERT_NE(scene.losePopupTimer, nullptr);
        EXPECT_TRUE(scene.losePopupTimer->gameObject().activeSelf());
        EXPECT_FALSE(Controller().IsEnableInteract());
        EXPECT_FALSE(scene.PlayingOn());
    }
}

// "R" after a win plays the level again from the start, for a look: the player's progress (now
// on the next level) stays where the win put it.
TEST_F(MainSceneTest, PlayingAWonLevelAgainStartsItOverAndLeavesProgressAlone) {
    Open(1);
    FindAllCats();
    ASSERT_TRUE(GameControllerUI::Current()->Won());
    EXPECT_EQ(GameData::Instance()->level, 2);
    GameControllerUI::Current()->OnKey('r');
    Open(1);
    EXPECT_FALSE(Controller().PlaysForProgress());
    EXPECT_EQ(Controller().CurrentCatFoundCount(), 0);
    EXPECT_EQ(Controller().AllItems().size(), static_cast<std::size_t>(Controller().NumAllCat()));
    FindAllCats();
    EXPECT_TRUE(GameControllerUI::Current()->Won());
    GameControllerUI::SaveRecords();
    EXPECT_EQ(GameData::Instance()->level, 2);
    EXPECT_EQ(StoredLevel(), "2");
}

// `--level N` for a level that is not the player's: a look that never moves progress; a win on
// the player's own level advances it.
TEST_F(MainSceneTest, AChosenLevelIsPlayedForALook) {
    GameData::Instance()->level = 5;
    for (int level : {2, 9}) {
        Open(level);
        FindAllCats();
        EXPECT_TRUE(GameControllerUI::Current()->Won());
        GameControllerUI::SaveRecords();
        EXPECT_EQ(StoredLevel(), "5") << "after a look at level " << level;
    }
    Open(5);
    FindAllCats();
    EXPECT_EQ(StoredLevel(), "6");
}

TEST_F(MainSceneTest, TheCountdownIsStoredWhenTheAppPausesOrQuits) {
    int legendary = FirstLegendaryLevel();
    GameData::Instance()->level = legendary;
    Open(legendary);
    int total = config->GetLevelTotalTime(legendary);
    app.Advance(10);
    int left = Controller().gameControllerUi->counter;
    EXPECT_LT(left, total);
    GameControllerUI::SaveRecords();
    auto stored = nlohmann::json::parse(engine::Prefs::GetString("game_record"));
    EXPECT_EQ(stored["RemainTime"], left);

    game::PlayerRecords::LoadAtStart(); // the next start
    Open(legendary);
    EXPECT_EQ(Controller().RemainTime(), left);
}

// Once every level is won, the start opens past the last level: the "no config" log line, an
// empty scene that says so, and progress never lowered.
TEST_F(MainSceneTest, PastTheLastLevelTheSceneSaysEveryCatIsFound) {
    int past = config->LevelCount() + 1;
    GameData::Instance()->level = past;
    testsupport::CapturedLog log;
    GameControllerUI& scene = Open(past);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Không có config cho level " + std::to_string(past)));
    EXPECT_EQ(Controller().Map(), nullptr);
    EXPECT_NE(scene.Message().find("found every cat"), std::string::npos) << scene.Message();
    EXPECT_NE(scene.Message().find("New levels are coming"), std::string::npos);
    GameControllerUI::SaveRecords();
    EXPECT_EQ(StoredLevel(), std::to_string(past));
}

// The last level's win leads on ("N") to that same scene.
TEST_F(MainSceneTest, TheLastLevelsWinLeadsToTheEndScene) {
    int last = config->LevelCount();
    GameData::Instance()->level = last;
    Open(last);
    FindAllCats();
    GameControllerUI::Current()->OnKey('n');
    GameControllerUI& scene = Open(last + 1);
    EXPECT_NE(scene.Message().find("found every cat"), std::string::npos);
}

// Back leaves the level: for the lobby when there is one, else (level play alone) the game
// closes, saving on the way out.
TEST_F(MainSceneTest, BackLeavesTheLevel) {
    Open(1);
    bool quit = false;
    auto connection = engine::AppEvents::Current().onQuit.Subscribe([&] { quit = true; });
    bool lobbyBuilt = false;
    GameControllerUI::Current()->OnBack();
    EXPECT_TRUE(quit) << "no lobby: the game closes";

    app.engine().Scenes().Register("LobbyScene", [&](engine::Scene&) { lobbyBuilt = true; });
    int legendary = FirstLegendaryLevel();
    GameData::Instance()->level = legendary;
    Open(legendary);
    app.Advance(5);
    int left = Controller().gameControllerUi->counter;
    GameControllerUI::Current()->OnBack();
    EXPECT_EQ(game::GameRecord::Instance()->RemainTime, left) << "the countdown is kept";
    app.Step();
    EXPECT_TRUE(lobbyBuilt);
    EXPECT_EQ(GameControllerUI::Current(), nullptr);
}

// A map picture that is missing, empty or cannot be decoded: the screen says so in plain words,
// and the log names the file.
TEST_F(MainSceneTest, AMapPictureThatCannotLoadIsExplained) {
    std::string level;
    {
        std::ifstream in(std::string(CATSEEK_CONTENT_DIR) + "/Levels/Level_001.json");
        std::stringstream text;
        text << in.rdbuf();
        level = text.str();
    }
    for (const char* picture : std::initializer_list<const char*>{"", "not a picture", nullptr}) {
        SCOPED_TRACE(picture ? picture : "missing");
        testsupport::TempContent content;
        content.CopyFrom(CATSEEK_CONTENT_DIR, {"UI", "Sprites/UI", "Sprites/Particles", "Fonts"});
        content.Write("Levels/Level_001.json", level);
        if (picture) {
            content.Write("Maps/Level_001.png", picture);
        }
        testsupport::CapturedLog log;
        GameControllerUI& scene = Open(1);
        EXPECT_EQ(Controller().Map(), nullptr);
        EXPECT_EQ(scene.Message(), "The picture of level 1 could not be loaded.");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Maps/Level_001"));
    }
}
