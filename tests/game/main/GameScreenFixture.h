#pragma once

#include "engine/device/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "game/config/CollectionItemConfig.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/main/MainScene.h"
#include "tests/game/main/ShippedContent.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <memory>

// The gameplay scene on the shipped content in an empty store, for a player past the guided
// first level and the wrong-tap overlay (tests of play itself).
class GameScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        game::RegisterGameComponents();
        config = shippedcontent::Catalogue();
        ASSERT_NE(config, nullptr);
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        game::GameData::SetInstance(std::make_unique<game::GameData>());
        game::GameData::SetGameplayTutorial(true);
        game::GameData::SetTutorial04(true);
        game::GameRecord::Save(nullptr);
        engine::Screen::SetSize(1080, 1920);
        game::MainScene::catalogue = config.get();
        app.engine().Scenes().Register(game::MainScene::NAME, game::MainScene::Build);
    }

    testsupport::TestApp app;
    std::unique_ptr<game::CollectionItemConfig> config;
};
