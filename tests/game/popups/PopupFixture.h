#pragma once

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "game/config/GameTypes.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

namespace popuptest {

// A stepped engine with the built content (the popups' layouts and art) and an in-memory store.
class PopupFixture : public ::testing::Test {
protected:
    testsupport::TestApp app;
    void SetUp() override {
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        game::RegisterGameComponents();
    }
    void TearDown() override {
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(previousRoot);
    }

private:
    std::filesystem::path previousRoot;
};

} // namespace popuptest
