#include "game/main/MainSceneLite.h"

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
#include "tests/game/main/ShippedContent.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using game::GameData;
using game::MainSceneLite;

namespace {

// The playable scene on the shipped content, with the player on level 1 in an empty store.
class MainSceneLiteTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        game::RegisterGameComponents();
        config = shippedcontent::Catalogue();
        ASSERT_NE(config, nullptr);
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        GameData::SetInstance(std::make_unique<GameData>());
        game::GameRecord::Save(nullptr);
        engine::Screen::SetSize(1080, 1920);
        MainSceneLite::catalogue = config.get();
        app.engine().Scenes().Register(MainSceneLite::NAME, MainSceneLite::Build);
    }

    // Opens `level` and waits until it takes taps (or, without a map, until it has started).
    MainSceneLite& Open(int level) {
        MainSceneLite::level = level;
        app.engine().Scenes().LoadScene(MainSceneLite::NAME);
        app.StepFrames(2);
        MainSceneLite* scene = MainSceneLite::Current();
        EXPECT_NE(scene, nullptr);
        if (scene->Controller()->Map()) {
            EXPECT_TRUE(app.StepUntil([scene] { return scene->Controller()->IsEnableInteract(); }));
        }
        return *scene;
    }
    game::GameController& Controller() { return *MainSceneLite::Current()->Controller(); }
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

    testsupport::TestApp app;
    std::unique_ptr<game::CollectionItemConfig> config;
};

} // namespace

// The counter counts the cat just found (the found event comes before the controller counts it).
TEST_F(MainSceneLiteTest, TheFoundCounterCountsTheCatJustFound) {
    MainSceneLite& scene = Open(1);
    int total = Controller().NumAllCat();
    auto hidden = Controller().AllItems();
    Controller().Select(*hidden[0]);
    Controller().Select(*hidden[1]);
    EXPECT_NE(scene.StatusLine().find("Cats 2/" + std::to_string(total)), std::string::npos)
        << scene.StatusLine();
}

TEST_F(MainSceneLiteTest, ALevelOutOfHeartsTakesNoMoreTaps) {
    MainSceneLite& scene = Open(1);
    for (int i = 0; i < game::GameConst::MAX_HEART; ++i) {
        TapEmpty();
        app.Advance(1.2);
    }
    ASSERT_TRUE(scene.Lost());
    EXPECT_FALSE(Controller().IsEnableInteract());
    game::CatObject& cat = *Controller().AllItems().front();
    engine::Vec2 point;
    game::LevelBot bot = Bot();
    ASSERT_TRUE(bot.FindTapPoint(cat, point));
    bot.Tap(point);
    EXPECT_TRUE(cat.CanActive()) << "a tap after the loss found a cat";
    EXPECT_EQ(Controller().CurrentCatFoundCount(), 0);
}

// The countdown runs out by the clock or by a wrong tap's 5-second penalty: both end the level
// the same way, taking no more taps.
TEST_F(MainSceneLiteTest, BothWaysOfRunningOutOfTimeEndTheLevelAlike) {
    int legendary = FirstLegendaryLevel();
    ASSERT_GT(legendary, 0);
    GameData::Instance()->level = legendary;
    for (bool byPenalty : {false, true}) {
        SCOPED_TRACE(byPenalty ? "by the penalty" : "by the clock");
        game::GameRecord::Save(nullptr);
        MainSceneLite& scene = Open(legendary);
        Controller().gameControllerUi->counter = 3;
        if (byPenalty) {
            TapEmpty();
        } else {
            app.Advance(3.5);
        }
        EXPECT_NE(scene.StatusLine().find("Out of time!"), std::string::npos) << scene.StatusLine();
        EXPECT_FALSE(Controller().IsEnableInteract());
        EXPECT_FALSE(scene.PlayingOn());
    }
}

// "R" after a win plays the level again from the start, for a look: the player's progress (now
// on the next level) stays where the win put it.
TEST_F(MainSceneLiteTest, PlayingAWonLevelAgainStartsItOverAndLeavesProgressAlone) {
    Open(1);
    FindAllCats();
    ASSERT_TRUE(MainSceneLite::Current()->Won());
    EXPECT_EQ(GameData::Instance()->level, 2);
    MainSceneLite::Current()->OnKey('r');
    Open(1);
    EXPECT_FALSE(Controller().PlaysForProgress());
    EXPECT_EQ(Controller().CurrentCatFoundCount(), 0);
    EXPECT_EQ(Controller().AllItems().size(), static_cast<std::size_t>(Controller().NumAllCat()));
    FindAllCats();
    EXPECT_TRUE(MainSceneLite::Current()->Won());
    MainSceneLite::SaveRecords();
    EXPECT_EQ(GameData::Instance()->level, 2);
    EXPECT_EQ(StoredLevel(), "2");
}

// `--level N` for a level that is not the player's: a look that never moves progress; a win on
// the player's own level advances it.
TEST_F(MainSceneLiteTest, AChosenLevelIsPlayedForALook) {
    GameData::Instance()->level = 5;
    for (int level : {2, 9}) {
        Open(level);
        FindAllCats();
        EXPECT_TRUE(MainSceneLite::Current()->Won());
        MainSceneLite::SaveRecords();
        EXPECT_EQ(StoredLevel(), "5") << "after a look at level " << level;
    }
    Open(5);
    FindAllCats();
    EXPECT_EQ(StoredLevel(), "6");
}

TEST_F(MainSceneLiteTest, TheCountdownIsStoredWhenTheAppPausesOrQuits) {
    int legendary = FirstLegendaryLevel();
    GameData::Instance()->level = legendary;
    Open(legendary);
    int total = config->GetLevelTotalTime(legendary);
    app.Advance(10);
    int left = Controller().gameControllerUi->counter;
    EXPECT_LT(left, total);
    MainSceneLite::SaveRecords();
    auto stored = nlohmann::json::parse(engine::Prefs::GetString("game_record"));
    EXPECT_EQ(stored["RemainTime"], left);

    game::PlayerRecords::LoadAtStart(); // the next start
    Open(legendary);
    EXPECT_EQ(Controller().RemainTime(), left);
}

// Once every level is won, the start opens past the last level: the "no config" log line, an
// empty scene that says so, and progress never lowered.
TEST_F(MainSceneLiteTest, PastTheLastLevelTheSceneSaysEveryCatIsFound) {
    int past = config->LevelCount() + 1;
    GameData::Instance()->level = past;
    testsupport::CapturedLog log;
    MainSceneLite& scene = Open(past);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Không có config cho level " + std::to_string(past)));
    EXPECT_EQ(Controller().Map(), nullptr);
    EXPECT_NE(scene.Message().find("found every cat"), std::string::npos) << scene.Message();
    EXPECT_NE(scene.Message().find("New levels are coming"), std::string::npos);
    MainSceneLite::SaveRecords();
    EXPECT_EQ(StoredLevel(), std::to_string(past));
}

// The last level's win leads on ("N") to that same scene.
TEST_F(MainSceneLiteTest, TheLastLevelsWinLeadsToTheEndScene) {
    int last = config->LevelCount();
    GameData::Instance()->level = last;
    Open(last);
    FindAllCats();
    MainSceneLite::Current()->OnKey('n');
    MainSceneLite& scene = Open(last + 1);
    EXPECT_NE(scene.Message().find("found every cat"), std::string::npos);
}

// Back leaves the level: for the lobby when there is one, else (level play alone) the game
// closes, saving on the way out.
TEST_F(MainSceneLiteTest, BackLeavesTheLevel) {
    Open(1);
    bool quit = false;
    auto connection = engine::AppEvents::Current().onQuit.Subscribe([&] { quit = true; });
    bool lobbyBuilt = false;
    MainSceneLite::Current()->OnBack();
    EXPECT_TRUE(quit) << "no lobby: the game closes";

    app.engine().Scenes().Register("LobbyScene", [&](engine::Scene&) { lobbyBuilt = true; });
    int legendary = FirstLegendaryLevel();
    GameData::Instance()->level = legendary;
    Open(legendary);
    app.Advance(5);
    int left = Controller().gameControllerUi->counter;
    MainSceneLite::Current()->OnBack();
    EXPECT_EQ(game::GameRecord::Instance()->RemainTime, left) << "the countdown is kept";
    app.Step();
    EXPECT_TRUE(lobbyBuilt);
    EXPECT_EQ(MainSceneLite::Current(), nullptr);
}

// A map picture that is missing, empty or cannot be decoded: the screen says so in plain words,
// and the log names the file.
TEST_F(MainSceneLiteTest, AMapPictureThatCannotLoadIsExplained) {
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
        content.Write("Levels/Level_001.json", level);
        if (picture) {
            content.Write("Maps/Level_001.png", picture);
        }
        testsupport::CapturedLog log;
        MainSceneLite& scene = Open(1);
        EXPECT_EQ(Controller().Map(), nullptr);
        EXPECT_EQ(scene.Message(), "The picture of level 1 could not be loaded.");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Maps/Level_001"));
    }
}
