#include "game/main/LevelPlay.h"

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "game/data/GameData.h"
#include "game/main/GameControllerUI.h"
#include "game/main/MainScene.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

namespace {

// `--level N` outside the entry scene: the records load, the asked level plays in MainScene,
// and looking at another level leaves the player's own progress where it was.
TEST(LevelPlayTest, TheAskedLevelPlaysAndTheSavedProgressStays) {
    engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    testsupport::TestApp app;
    ASSERT_TRUE(game::LevelPlay::Prepare(app.engine(), 3));
    app.StepFrames(3);
    ASSERT_NE(game::GameControllerUI::Current(), nullptr);
    EXPECT_EQ(game::MainScene::level, 3);
    EXPECT_EQ(game::GameData::Instance()->level, 1) << "a new player stays on level 1";
    game::LevelPlay::SaveRecords();
    EXPECT_NE(engine::Prefs::GetString(game::GameData::KEY, "").find("\"level\":1,"),
              std::string::npos);
    game::GameData::SetInstance(nullptr);
}

} // namespace
