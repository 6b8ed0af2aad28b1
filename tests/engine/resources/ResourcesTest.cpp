/*
 * Loads text assets, templates and textures from a temporary content folder and checks what is
 * cached, built and reported. The fixture registers two component types by name, and the templates
 * refer to those names in their JSON. Loading parses a template into a prefab; Instantiate then
 * turns it into objects, calling the registered factories. The async test has to step the app,
 * because its tasks finish on the main thread.
 */
#include "engine/resources/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/TextAsset.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestApp.h"

#include <SDL_image.h>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using testsupport::CapturedLog;
using testsupport::TempContent;
using testsupport::TestApp;

namespace {

// Shared by the tests in this process, so SetUp empties it; it holds one entry for each Awake, in
// call order.
std::vector<std::string> awakeLog;

// A template component that records, at Awake, how many siblings it sees.
struct Cat : Component {
    int id = 0;
    bool isBlack = false;
    // Stays 0 if Awake has not run, which tells a sleeping component from one that woke alone (1).
    int componentsAtAwake = 0;
    void Awake() override {
        componentsAtAwake = static_cast<int>(gameObject().Components().size());
        awakeLog.push_back("cat " + std::to_string(id));
    }
};
struct Marker : Component {};

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        awakeLog.clear();
        ComponentRegistry::Register("TestCat", [](GameObject& o, const nlohmann::json& p) {
            // AddComponent comes before the JSON is read, so a missing "id" throws from at() with
            // the component already on the object. "isBlack" is optional and falls back to false.
            Cat& c = o.AddComponent<Cat>();
            c.id = p.at("id").get<int>();
            c.isBlack = p.value("isBlack", false);
            return &c;
        });
        ComponentRegistry::Register<Marker>("TestMarker");
    }
    void TearDown() override {
        // The registry is static and outlives the fixture, so the names are taken out again after
        // each test.
        ComponentRegistry::Unregister("TestCat");
        ComponentRegistry::Unregister("TestMarker");
    }
    TestApp app;
    TempContent content;
};

// Covers the defaults as well: child "1" gives a two-number position, which leaves z at 0, and
// child "2" starts inactive.
const char* LEVEL = R"({"name": "Level_001", "position": [1, 2, 0], "components": [],
  "children": [
    {"name": "1", "position": [3, 4], "rotation": 90, "scale": [2, 2, 1],
     "components": [{"type": "TestCat", "id": 1}, {"type": "TestMarker"}]},
    {"name": "2", "active": false, "components": [{"type": "TestCat", "id": 2, "isBlack": true}]}
  ]})";

} // namespace

TEST_F(ResourcesTest, JsonTextAssetsAreCachedUntilUnloaded) {
    content.Write("Levels/Data.json", R"({"a": 1})");
    auto first = Resources::Load<TextAsset>("Levels/Data");
    ASSERT_TRUE(first) << first.Error();
    EXPECT_EQ((*first)->json["a"], 1);
    content.Write("Levels/Data.json", R"({"a": 2})");
    // Compares pointers: the changed file is not read while the first asset is cached.
    EXPECT_EQ(Resources::Load<TextAsset>("Levels/Data").Value(), *first);
    Resources::Unload("Levels/Data");
    EXPECT_EQ(Resources::Load<TextAsset>("Levels/Data").Value()->json["a"], 2);
}

TEST_F(ResourcesTest, FailedLoadsSayWhyAndCacheNothing) {
    content.Write("Broken.json", R"({"a": )");
    struct Case {
        const char* path;
        const char* fragment;
    };
    // One case each for a file that is not there, one that does not parse and a path that climbs
    // out of the content folder. The fragment is the part of the error that tells them apart.
    const Case cases[] = {{"Missing", "Missing.json"},
                          {"Broken", "malformed JSON"},
                          {"../outside", "inside the content folder"}};
    for (const Case& c : cases) {
        auto r = Resources::Load<TextAsset>(c.path);
        ASSERT_FALSE(r);
        EXPECT_NE(r.Error().find(c.fragment), std::string::npos) << r.Error();
        EXPECT_EQ(Resources::Cached<TextAsset>(c.path), nullptr);
    }
    // A failure is not remembered, so the same path loads once the file exists.
    content.Write("Missing.json", "{}");
    EXPECT_TRUE(Resources::Load<TextAsset>("Missing"));
}

TEST_F(ResourcesTest, TemplateBuildsInactiveThenActivatesSoAwakeSeesEveryComponent) {
    content.Write("Levels/Level_001.json", LEVEL);
    auto prefab = Resources::Load<Prefab>("Levels/Level_001");
    ASSERT_TRUE(prefab) << prefab.Error();
    GameObject& root = (*prefab)->Instantiate();
    EXPECT_EQ(root.name(), "Level_001");
    EXPECT_TRUE(root.activeInHierarchy());
    EXPECT_EQ(root.transform().position(), (Vec3{1, 2, 0}));
    Transform* one = root.transform().Find("1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->localPosition(), (Vec3{3, 4, 0}));
    EXPECT_EQ(one->localRotation(), 90);
    EXPECT_EQ(one->localScale(), (Vec3{2, 2, 1}));
    Cat* cat = one->gameObject().GetComponent<Cat>();
    ASSERT_NE(cat, nullptr);
    // The cat is listed before the marker, so it would count 1 if Awake ran as soon as it was
    // added. It counts 2 because the object is activated only after both are there.
    EXPECT_EQ(cat->componentsAtAwake, 2);
    // Child "2" is inactive, so its cat has not woken and left no entry.
    EXPECT_EQ(awakeLog, (std::vector<std::string>{"cat 1"}));
    // Passing true includes inactive objects; the second cat sits on one.
    std::vector<Cat*> cats = root.GetComponentsInChildren<Cat>(true);
    ASSERT_EQ(cats.size(), 2u);
    EXPECT_TRUE(cats[1]->isBlack);
    EXPECT_FALSE(cats[1]->gameObject().activeSelf());
}

TEST_F(ResourcesTest, UnknownComponentIsLoggedWithPathAndTheRestBuilds) {
    CapturedLog log;
    // The template has no "name", so the object takes its name from the path, "T". Its last
    // component lacks the "id" that the factory demands.
    content.Write("T.json", R"({"components": [{"type": "Nope"}, {"type": "TestMarker"},
                               {"type": "TestCat"}]})");
    auto prefab = Resources::Load<Prefab>("T");
    ASSERT_TRUE(prefab);
    GameObject& o = (*prefab)->Instantiate();
    EXPECT_EQ(o.name(), "T");
    EXPECT_NE(o.GetComponent<Marker>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template 'T': unknown component type 'Nope'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'TestCat'")); // missing "id" reported, not thrown
}

TEST_F(ResourcesTest, MalformedTemplateFailsNamingTheMember) {
    content.Write("Bad.json", R"({"children": [{"position": [1, "x", 0]}]})");
    auto prefab = Resources::Load<Prefab>("Bad");
    ASSERT_FALSE(prefab);
    // The error spells out the way to the bad node, with the child index counted from 0, and then
    // the member.
    EXPECT_NE(prefab.Error().find("Template 'Bad': root/children[0]: \"position\""),
              std::string::npos)
        << prefab.Error();
}

TEST_F(ResourcesTest, BuilderTemplatesAndTheTemplatesOwnInactiveCopy) {
    auto prefab = Prefab::FromBuilder("HintCircle", [](GameObject& root) {
        root.AddComponent<Marker>();
        GameObject::Create("ring", &root.transform());
    });
    GameObject& copy = Instantiate(*prefab);
    EXPECT_EQ(copy.name(), "HintCircle");
    EXPECT_NE(copy.transform().Find("ring"), nullptr);
    GameObject& original = prefab->TemplateRoot();
    EXPECT_FALSE(original.activeInHierarchy());
    EXPECT_NE(original.GetComponent<Marker>(), nullptr);
    // Only the copy is a root of the active scene; the template's own objects are not counted
    // there.
    EXPECT_EQ(app.engine().Scenes().ActiveScene().rootCount(), 1);
}

TEST_F(ResourcesTest, AsyncLoadsCompleteOnTheMainThreadAndShareTheCache) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SavePNG(s, (content.Dir() / "Pic.png").c_str()), 0);
    SDL_FreeSurface(s);
    LoadTask<Texture> pic = Resources::LoadAsync<Texture>("Pic");
    // Asked for while the first request is still open; both tasks must end with the same texture.
    LoadTask<Texture> again = Resources::LoadAsync<Texture>("Pic");
    LoadTask<TextAsset> missing = Resources::LoadAsync<TextAsset>("Nothing");
    EXPECT_FALSE(pic.IsDone()); // never completes inside the call
    ASSERT_TRUE(app.StepUntilWorkersDone(
        [&] { return pic.IsDone() && again.IsDone() && missing.IsDone(); }));
    ASSERT_TRUE(pic.Get()) << pic.Get().Error();
    EXPECT_EQ(pic.Get().Value()->width(), 4);
    EXPECT_EQ(again.Get().Value(), pic.Get().Value());
    EXPECT_EQ(Resources::Cached<Texture>("Pic"), pic.Get().Value());
    EXPECT_FALSE(missing.Get());
    EXPECT_EQ(Resources::Cached<TextAsset>("Nothing"), nullptr);
}
