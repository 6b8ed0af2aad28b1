/*
 * Checks how a level treats its parts from activation to removal, on small levels put together by
 * LevelBuilder. Cats are added while the root is still inactive, and Activate then brings the
 * finished level to life. The tests compare the cached map bounds, the computed layout and the
 * logged errors with the numbers the level was built from, and look at which textures keep their
 * pixels once it is gone.
 */
#include "game/main/Level.h"

#include "engine/space/BoxCollider2D.h"
#include "tests/game/main/LevelFixture.h"
#include "tests/support/CapturedLog.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using levelfixture::LevelBuilder;

class LevelTest : public ::testing::Test {
protected:
    // LevelBuilder asks the current engine for its active scene, so the app must exist before a
    // test builds a level.
    testsupport::TestApp app;
};

TEST_F(LevelTest, CachesMapBoundsFromTheFirstChild) {
    LevelBuilder b(20, 33);
    b.Cat(1, 0, 0);
    game::Level& level = b.Activate();
    ASSERT_TRUE(level.mapSpriteRenderer);
    EXPECT_EQ(level.mapSpriteRenderer->gameObject().name(), "Map");
    // Extents are half sizes: the 20 x 33 map gives 10 and 16.5.
    EXPECT_EQ(level.GetBounds().extents, Vec3(10, 16.5f, 0));
    EXPECT_EQ(level.GetLegendarySelectedMaterial(), engine::RenderMaterial::Default);
    EXPECT_TRUE(level.IsValid());
}

TEST_F(LevelTest, RemovingTheLevelUnloadsMapAndOverlayTextures) {
    LevelBuilder b;
    b.Cat(1, 0, 0);
    game::Level& level = b.Activate();
    // The textures are held by shared pointers taken before the removal, so they can still be
    // inspected after the objects are gone.
    auto map = level.mapSpriteRenderer->sprite->texture();
    auto overlay = level.mapSpriteRenderer->transform()
                       .GetChild(0)
                       ->gameObject()
                       .GetComponent<engine::SpriteRenderer>()
                       ->sprite->texture();
    // Child 0 of the root is the map, which makes the cat child 1.
    auto cat = b.root.transform()
                   .GetChild(1)
                   ->gameObject()
                   .GetComponent<engine::SpriteRenderer>()
                   ->sprite->texture();
    engine::GameObject::Destroy(&b.root);
    // Destroy takes effect during a frame, so one step has to pass before the pixels are checked.
    app.Step();
    EXPECT_FALSE(map->HasPixels());
    EXPECT_FALSE(overlay->HasPixels());
    EXPECT_TRUE(cat->HasPixels());
}

TEST_F(LevelTest, RemovingALevelWithoutPicturesIsHarmless) {
    engine::GameObject& root = engine::GameObject::Create("Bare");
    root.AddComponent<game::Level>();
    // The first child has no SpriteRenderer, so the level has no map picture to release.
    engine::GameObject::Create("Empty", &root.transform());
    testsupport::CapturedLog log;
    engine::GameObject::DestroyImmediate(&root);
    SUCCEED();
}

TEST_F(LevelTest, LayoutHitBoxesMatchTheCatsColliders) {
    LevelBuilder b;
    // The pivot lies on the picture's edge, so a hit box simply centred on the cat's position
    // would not match the collider.
    b.Cat(1, -3, 2, 0.5f, 3, {0.5f, 0});
    b.Cat(2, 4, -5, 2, 1);
    game::Level& level = b.Activate();
    auto layout = level.Layout();
    ASSERT_EQ(layout.cats.size(), 2u);
    auto cats = b.root.GetComponentsInChildren<game::CatObject>();
    for (std::size_t i = 0; i < cats.size(); ++i) {
        EXPECT_EQ(layout.cats[i].hitBox, cats[i]->BoxCollider()->bounds());
        EXPECT_EQ(layout.cats[i].id, cats[i]->id);
    }
}

TEST_F(LevelTest, BrokenLevelIsReportedWithALoggedError) {
    testsupport::CapturedLog log;
    LevelBuilder b(20, 33);
    b.Cat(1, 0, 0);
    // Breaks two rules at once: id 1 is taken, and x = 30 is far beyond the map's edge at 10. Both
    // must be logged, so the first error may not end the check.
    b.Cat(1, 30, 0);
    game::Level& level = b.Activate();
    EXPECT_FALSE(level.IsValid());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level_1: cat 1 (\"1\"): repeated id 1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "lies outside the map"));
}

} // namespace
