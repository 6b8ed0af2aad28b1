/*
 * Loads the shipped catalogue and level templates through the config manager and the pool, and
 * checks that real content and the game's component types fit together. A test app is stepped to
 * let loading tasks and object removal finish. Configs, resources and the content root are static
 * state shared by the tests, so the fixture sets them up and clears them around each one. A broken
 * catalogue and an inline template cover what shipped content does not show.
 */
#include "game/config/GameTypes.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/space/BoxCollider2D.h"
#include "game/config/CollectionItemConfig.h"
#include "game/main/CatObject.h"
#include "game/main/Level.h"
#include "kit/config/KitConfigManager.h"
#include "kit/object/KitPool.h"
#include "kit/object/KitResource.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using game::CollectionItemConfig;

class GameTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Templates name components by text, such as "Level" and "CatObject", so the types are
        // registered before a test builds from one.
        game::RegisterGameComponents();
        // Set again for each test, because the broken catalogue test points the root at a
        // temporary folder that it then deletes.
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
    }
    void TearDown() override {
        // Without this a catalogue or cached picture from one test would still be there for the
        // next.
        kit::KitConfigManager::Clear();
        kit::KitResource::Clear();
        engine::Resources::ClearCache();
    }
    // Loads the catalogue through the config manager, as the entry scene does.
    void LoadCatalogue() {
        auto task = kit::KitConfigManager::Load({"CollectionItemConfig"});
        // The task finishes while the app is stepped, so waiting without steps would not end. A
        // failed assert here leaves this helper only; the calling test runs on.
        ASSERT_TRUE(app.StepUntil([&] { return task.IsDone(); }));
        // Holds for a rejected catalogue as well: the rejection shows in the log and when the
        // config is asked for, not as a faulted task.
        ASSERT_FALSE(task.IsFaulted());
    }
    testsupport::TestApp app;
};

TEST_F(GameTypesTest, ShippedCatalogueLoadsThroughTheConfigManager) {
    LoadCatalogue();
    auto* config = kit::KitConfigManager::Get<CollectionItemConfig>();
    ASSERT_NE(config, nullptr);
    // Lower bounds, not exact counts, so the catalogue can grow without a change here.
    EXPECT_GE(config->GetCountPetCollectionNormal(), 9);
    EXPECT_GE(config->GetCountPetCollectionLegend(), 3);
    EXPECT_GE(config->LevelCount(), 45);
    std::string path;
    EXPECT_TRUE(config->FindLevel(1, path));
    for (int level = 1; level <= config->LevelCount(); ++level) {
        // Other levels are skipped because their time is 0, which would fail the bound of 60.
        if (config->IsLegendMode(level)) {
            EXPECT_GE(config->GetLevelTotalTime(level), 60) << level;
            EXPECT_LE(config->GetLevelTotalTime(level), 180) << level;
        }
    }
}

TEST_F(GameTypesTest, BrokenCatalogueIsRejectedAtLoadWithALoggedError) {
    fs::path dir = fs::temp_directory_path() / "catseek_broken_catalogue";
    fs::create_directories(dir);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the load. Its text has two flaws, a repeated id 3 and a legendary level
    // without a timing entry, and both must be logged from the one load.
    std::ofstream(dir / "CollectionItemConfig.json") << R"({"collection": [
        {"id": 3, "name": "a", "desc": "", "icon": "i", "legend": false, "levels": ["L/1"]},
        {"id": 3, "name": "b", "desc": "", "icon": "i", "legend": true, "levels": ["L/2"]}],
        "progressHint": [], "legendaryConfigs": []})";
    engine::Resources::SetRoot(dir);
    testsupport::CapturedLog log;
    LoadCatalogue();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The catalogue is rejected"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "CollectionItemConfig: collection[1] (id 3): repeated item id 3"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "has 0 timing entries for 1 legendary"));
    EXPECT_THROW(kit::KitConfigManager::Get<CollectionItemConfig>(), kit::TypeLoadError);
    fs::remove_all(dir);
}

TEST_F(GameTypesTest, ShippedLevelTemplateBuildsASoundLevelThroughThePool) {
    LoadCatalogue();
    std::string path;
    ASSERT_TRUE(kit::KitConfigManager::Get<CollectionItemConfig>()->FindLevel(1, path));
    // Capturing starts after the catalogue is loaded, so the error count below covers the building
    // of the level alone.
    testsupport::CapturedLog log;
    game::Level* level = kit::KitPool::Instantiate<game::Level>(path);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsValid()) << game::DescribeProblems(path, level->Problems());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_GT(level->GetBounds().extents.y, 0);
    auto cats = level->gameObject().GetComponentsInChildren<game::CatObject>();
    ASSERT_FALSE(cats.empty());
    for (std::size_t i = 0; i < cats.size(); ++i) {
        // Ids must follow the order in which the children are found, starting at 1 without gaps.
        EXPECT_EQ(cats[i]->id, static_cast<int>(i) + 1);
        ASSERT_NE(cats[i]->BoxCollider(), nullptr);
        // Cats sit directly under the root at the origin, so local x is world x.
        EXPECT_EQ(cats[i]->transform().parent(), &level->transform());
    }
}

TEST_F(GameTypesTest, ALevelPlayedAgainShowsItsMapAfterTheFirstWasRemoved) {
    LoadCatalogue();
    std::string path;
    ASSERT_TRUE(kit::KitConfigManager::Get<CollectionItemConfig>()->FindLevel(1, path));
    game::Level* first = kit::KitPool::Instantiate<game::Level>(path);
    ASSERT_NE(first, nullptr);
    // Taken before the destroy, since the level must not be touched after the step that removes
    // it.
    auto texture = first->mapSpriteRenderer->sprite->texture();
    engine::GameObject::Destroy(&first->gameObject());
    app.Step();
    EXPECT_FALSE(texture->HasPixels());

    // The same path must bring its pixels back, so reusing a cached picture whose pixels were
    // dropped would fail here.
    game::Level* again = kit::KitPool::Instantiate<game::Level>(path);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->mapSpriteRenderer->sprite->texture()->HasPixels());
}

TEST_F(GameTypesTest, CatPropertiesComeFromTheTemplate) {
    // The material texts "default" and "grey" must arrive as the matching enum values, and the
    // cat's fields as written.
    auto prefab =
        engine::Prefab::FromJson("inline", nlohmann::json::parse(R"({"name": "L", "components": [
            {"type": "Level", "unSelectedCatMaterial": "default", "selectedCatMaterial": "grey"}],
          "children": [{"name": "Map"},
            {"name": "1", "components": [{"type": "CatObject", "id": 1, "isBlack": true}]}]})"));
    ASSERT_TRUE(prefab) << prefab.Error();
    testsupport::CapturedLog log;
    engine::GameObject& root = (*prefab)->Instantiate();
    auto* level = root.GetComponent<game::Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->unSelectedCatMaterial, engine::RenderMaterial::Default);
    EXPECT_EQ(level->GetLegendarySelectedMaterial(), engine::RenderMaterial::Grey);
    auto* cat = root.GetComponentInChildren<game::CatObject>();
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->id, 1);
    EXPECT_TRUE(cat->IsBlackCat());
}

} // namespace
