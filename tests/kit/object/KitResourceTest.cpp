/*
 * Exercises a cache of loaded objects that is keyed by resource path and shared by the whole
 * process, so the fixture clears it before and after each test. SetUp writes one level template
 * and one data file into temporary content, and the tests load them under different types. They
 * compare what comes back with what the cache holds afterwards. What a path was first loaded as
 * decides how a later request for another type is answered.
 */
#include "kit/object/KitResource.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/TextAsset.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace engine;
using kit::KitResource;
using kit::NullReferenceError;

namespace {

struct LevelMark : Component {};
// Neither registered nor placed in the template, so asking for it gets past loading and fails at
// the component search.
struct Unused : Component {};

class KitResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        KitResource::Clear();
        ComponentRegistry::Register<LevelMark>("LevelMark");
        content.Write("Levels/Level_001.json", R"({"components": [{"type": "LevelMark"}]})");
        content.Write("Data.json", R"({"x": 1})");
    }
    void TearDown() override {
        KitResource::Clear();
        ComponentRegistry::Unregister("LevelMark");
    }
    // Runs f and gives back the message of a NullReferenceError, or "no error" when f returns
    // normally. An exception of another type passes through and fails the test.
    template <class F> std::string ErrorOf(F&& f) {
        try {
            f();
        } catch (const NullReferenceError& e) {
            return e.what();
        }
        return "no error";
    }
    testsupport::TestApp app;
    testsupport::TempContent content;
};

} // namespace

TEST_F(KitResourceTest, SamePathGivesTheCachedObjectUntilUnload) {
    auto first = KitResource::LoadInstance<TextAsset>("Data");
    EXPECT_EQ(KitResource::LoadInstance<TextAsset>("Data"), first);
    content.Write("Data.json", R"({"x": 2})");
    // Rewriting the file does not touch the cached object. Dropping the entry makes the next load
    // read the file again and see x = 2.
    KitResource::Unload("Data");
    auto second = KitResource::LoadInstance<TextAsset>("Data");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->json["x"], 2);
}

TEST_F(KitResourceTest, ComponentLoadsCacheTheComponentOfTheTemplateRoot) {
    auto level = KitResource::LoadInstance<LevelMark>("Levels/Level_001");
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->gameObject().activeInHierarchy()); // the template's own copy
    EXPECT_EQ(KitResource::LoadInstance<LevelMark>("Levels/Level_001"), level);
    EXPECT_EQ(app.engine().Scenes().ActiveScene().rootCount(), 0);
}

TEST_F(KitResourceTest, ErrorsNameTypeAndPathAndCacheNothing) {
    testsupport::CapturedLog log;
    EXPECT_EQ(ErrorOf([] { KitResource::LoadInstance<TextAsset>("Nope"); }),
              "Error load instance Object type TextAsset at: Resources/Nope");
    EXPECT_FALSE(KitResource::IsCached("Nope"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nope.json")); // the underlying reason
    EXPECT_EQ(ErrorOf([] { KitResource::LoadInstance<Unused>("Levels/Level_001"); }),
              "Not found component type Unused at: Resources/Levels/Level_001");
    EXPECT_FALSE(KitResource::IsCached("Levels/Level_001"));

    // With "Data" cached as a TextAsset, the component request stops at the cached entry, and the
    // message names the cached type instead of the requested one.
    KitResource::LoadInstance<TextAsset>("Data");
    EXPECT_EQ(ErrorOf([] { KitResource::LoadInstance<LevelMark>("Data"); }),
              "Object type TextAsset is not a scene object at: Resources/Data");
    // The same request for Unused failed above with "Not found component"; now the path holds a
    // LevelMark, so the error changes.
    KitResource::LoadInstance<LevelMark>("Levels/Level_001");
    EXPECT_EQ(ErrorOf([] { KitResource::LoadInstance<Unused>("Levels/Level_001"); }),
              "Object type LevelMark is not a scene object at: Resources/Levels/Level_001");
}

TEST_F(KitResourceTest, TemplateCachedThenComponentReadFromIt) {
    auto prefab = KitResource::LoadInstance<Prefab>("Levels/Level_001");
    auto level = KitResource::LoadInstance<LevelMark>("Levels/Level_001");
    EXPECT_EQ(&level->gameObject(), &prefab->TemplateRoot());
}

TEST_F(KitResourceTest, AsyncLoadCompletesOnTheMainThreadOrFaults) {
    auto data = KitResource::LoadAsync<TextAsset>("Data");
    auto level = KitResource::LoadAsync<LevelMark>("Levels/Level_001");
    auto missing = KitResource::LoadAsync<TextAsset>("Nope");
    ASSERT_TRUE(app.StepUntilWorkersDone(
        [&] { return data.IsDone() && level.IsDone() && missing.IsDone(); }));
    EXPECT_EQ(data.Get(), KitResource::LoadInstance<TextAsset>("Data"));
    EXPECT_NE(level.Get(), nullptr);
    ASSERT_TRUE(missing.IsFaulted());
    // The failure is stored in the task and thrown by Get, worded "load async" where the direct
    // load says "load instance".
    EXPECT_EQ(ErrorOf([&] { missing.Get(); }),
              "Error load async Object type TextAsset at: Resources/Nope");
    // The path is cached by now, so the task is complete without another step of the app.
    auto cached = KitResource::LoadAsync<TextAsset>("Data");
    EXPECT_TRUE(cached.IsDone());
}
