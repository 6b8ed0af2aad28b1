#pragma once

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "game/popups/UiParts.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

namespace popuptest {

// A stepped engine with the built content (the popups' clips and art), an in-memory store and
// one canvas to build popups on.
class PopupFixture : public ::testing::Test {
protected:
    testsupport::TestApp app;
    engine::Transform* canvas = nullptr;

    void SetUp() override {
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        canvas = &game::ui::MakeCanvas("Canvas", nullptr, 0).transform();
    }
    void TearDown() override { engine::Resources::SetRoot(previousRoot); }

private:
    std::filesystem::path previousRoot;
};

} // namespace popuptest
