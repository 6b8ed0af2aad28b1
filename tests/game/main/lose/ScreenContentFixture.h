#pragma once

#include "engine/resources/Resources.h"
#include "game/config/GameTypes.h"
#include "sdk/FirebaseManager.h"
#include "tests/game/main/GameControllerFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gamecontrollertest {

// A level in play (GameControllerFixture) with the built content, so that the screen's overlays
// and popups are instantiated from their shipped layouts.
class ScreenContentFixture : public GameControllerFixture {
protected:
    void SetUp() override {
        GameControllerFixture::SetUp();
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        game::RegisterGameComponents();
        sdk::FirebaseManager::Instance(); // the analytics manager the game's start makes
    }
    void TearDown() override {
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(previousRoot);
        GameControllerFixture::TearDown();
    }

private:
    std::filesystem::path previousRoot;
};

} // namespace gamecontrollertest
