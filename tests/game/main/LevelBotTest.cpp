/*
 * Plays shipped levels from start to finish with an automatic player and checks how each run ends.
 * A helper builds a new app and player state for each run, loads the gameplay scene and hands its
 * controller to the bot, whose report the tests then judge. The fixture loads the catalogue once
 * per test, and the helper only borrows it.
 */
#include "game/main/LevelBot.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "game/config/CollectionItemConfig.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/main/GameController.h"
#include "game/main/GameControllerUI.h"
#include "game/main/MainScene.h"
#include "tests/game/main/ShippedContent.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

namespace {

// Plays `level` of the shipped content in the playable scene with the bot.
game::LevelBot::Report PlayWithBot(const game::CollectionItemConfig& config, int level,
                                   int wrongTaps) {
    testsupport::TestApp app;
    // The store, player data and level record are global, so they are replaced on each call;
    // otherwise one level's progress could leak into the next.
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    game::GameData::SetInstance(std::make_unique<game::GameData>());
    // Past the guided first level and the wrong-tap overlay: these are about play itself.
    game::GameData::SetGameplayTutorial(true);
    game::GameData::SetTutorial04(true);
    game::GameRecord::Save(nullptr);
    engine::Screen::SetSize(1080, 1920);
    // Level and catalogue are statics of the scene, set here before it is loaded. The catalogue is
    // a raw pointer, so the caller's config must outlive the run.
    game::MainScene::level = level;
    game::MainScene::catalogue = &config;
    app.engine().Scenes().Register(game::MainScene::NAME, game::MainScene::Build);
    app.engine().Scenes().LoadScene(game::MainScene::NAME);
    app.Step();
    app.Step();
    game::GameControllerUI* scene = game::GameControllerUI::Current();
    // The failure is non-fatal, so a level that does not load yields an empty report and the
    // caller's loop goes on.
    if (!scene || !scene->Controller() || !scene->Controller()->Map()) {
        ADD_FAILURE() << "level " << level << " did not load";
        return {};
    }
    game::LevelBot bot(*scene->Controller(), [&app] { app.Step(); }, {wrongTaps, true});
    return bot.Play();
}

class LevelBotTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        game::RegisterGameComponents();
        config = shippedcontent::Catalogue();
        // A fatal failure here skips the test body, which is why the tests dereference config
        // unchecked.
        ASSERT_NE(config, nullptr);
    }
    std::unique_ptr<game::CollectionItemConfig> config;
};

} // namespace

TEST_F(LevelBotTest, TheBotFindsEveryCatOfEveryLevelThroughTheRealHitTest) {
    for (int level = 1; level <= config->LevelCount(); ++level) {
        auto report = PlayWithBot(*config, level, 1);
        std::printf("level %d: %s\n", level, report.Text().c_str());
        EXPECT_TRUE(report.Ok()) << "level " << level << ": " << report.Text();
        EXPECT_TRUE(report.won) << "level " << level;
        // One wrong tap costs one heart: 5 - 1 = 4, just as five taps leave 0 in the losing test.
        EXPECT_EQ(report.heartsLeft, 4) << "level " << level;
    }
}

TEST_F(LevelBotTest, FiveWrongTapsLoseTheLevel) {
    auto report = PlayWithBot(*config, 1, 5);
    EXPECT_TRUE(report.lost);
    EXPECT_FALSE(report.Ok()) << "a level not won is a failed run";
    EXPECT_EQ(report.heartsLeft, 0);
    EXPECT_FALSE(report.won);
}
