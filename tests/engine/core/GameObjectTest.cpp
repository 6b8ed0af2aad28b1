/*
 * Follows game objects and their components through creation, activation, reparenting, destruction
 * and scene loads. A recording component appends its lifecycle calls to a shared list, and the
 * tests compare that list with the expected order. Many effects wait for a frame, so tests look at
 * the state both before and after stepping the app. Objects belong to the active scene, and tests
 * keep plain references to them or a Ref where the object is expected to die.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Component;
using engine::GameObject;
using engine::Ref;
using testsupport::TestApp;

namespace {

// Shared by the recorders in a test, so that the order of calls between different objects can be
// seen too. SetUp empties it before each test.
std::vector<std::string> calls;

// Writes its tag with each lifecycle call. Updates are counted instead of listed, so the expected
// lists do not depend on the number of frames.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
    std::string tag;
    int updates = 0;

protected:
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

class GameObjectTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    TestApp app;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(GameObjectTest, LifecycleOrderOnActiveObject) {
    GameObject& go = GameObject::Create("a");
    auto& r = go.AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent on an active object, while Start waits for the
    // next frame.
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable"}));
    app.Step();
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable", "r.Start"}));
    EXPECT_EQ(r.updates, 1);
    go.SetActive(false);
    go.SetActive(true);
    // Only marks the object: the last call is still the OnEnable from the reactivation above. The
    // step then disables the component before it destroys it. Start is not repeated after the
    // object was switched off and on.
    GameObject::Destroy(&go);
    EXPECT_EQ(calls.back(), "r.OnEnable");
    app.Step();
    EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable", "r.Start", "r.OnDisable", "r.OnEnable",
                            "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(GameObjectTest, InactiveObjectAwakesAtFirstActivationAndNeverDestroysUnawoken) {
    GameObject& parent = GameObject::Create("p");
    // The last argument creates the object inactive, which holds back Awake even though its parent
    // is active.
    GameObject& popup = GameObject::Create("popup", &parent.transform(), nullptr, false);
    popup.AddComponent<Recorder>("popup");
    app.StepFrames(3);
    EXPECT_TRUE(calls.empty());
    // Awake runs within this call, without waiting for a frame.
    popup.SetActive(true);
    EXPECT_EQ(calls, (Calls{"popup.Awake", "popup.OnEnable"}));

    calls.clear();
    GameObject& never = GameObject::Create("never", nullptr, nullptr, false);
    never.AddComponent<Recorder>("never");
    GameObject::DestroyImmediate(&never);
    EXPECT_TRUE(calls.empty()); // OnDestroy only after Awake
}

TEST_F(GameObjectTest, ActivationPropagatesThroughTheHierarchy) {
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child", &root.transform());
    GameObject& off = GameObject::Create("off", &child.transform(), nullptr, false);
    child.AddComponent<Recorder>("child");
    off.AddComponent<Recorder>("off");
    // Switching the root off leaves the child's own flag set, so the child comes back with the
    // root.
    root.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    root.SetActive(true);
    // This object is switched off itself, so turning the root on does not wake it, and its
    // recorder adds nothing to the list.
    EXPECT_FALSE(off.activeInHierarchy());
    EXPECT_EQ(calls, (Calls{"child.Awake", "child.OnEnable", "child.OnDisable", "child.OnEnable"}));
}

TEST_F(GameObjectTest, RefsEmptyAfterDestroyAndDestroyIsDeferred) {
    GameObject& go = GameObject::Create("a");
    GameObject& kid = GameObject::Create("kid", &go.transform());
    Ref<GameObject> ref(go);
    // Refers to a component on the child, to show that destroying the parent also empties
    // references further down.
    Ref<Recorder> comp(&kid.AddComponent<Recorder>());
    GameObject::Destroy(&go);
    // The object stays usable until the frame is stepped, so code later in the same frame can
    // still reach it.
    EXPECT_TRUE(ref);
    app.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(app.engine().Scenes().ActiveScene().rootCount(), 0);
}

TEST_F(GameObjectTest, DestroyFromOwnUpdateIsSafe) {
    struct SelfDestroyer : Component {
        // Asks for its own object's destruction while the engine is still running updates. Several
        // such objects make sure the rest of the pass survives it.
        void Update() override { GameObject::Destroy(&gameObject()); }
    };
    for (int i = 0; i < 5; ++i) {
        GameObject::Create("x" + std::to_string(i)).AddComponent<SelfDestroyer>();
    }
    app.StepFrames(2);
    EXPECT_EQ(app.engine().Scenes().ActiveScene().rootCount(), 0);
}

TEST_F(GameObjectTest, StartRunsBeforeFirstUpdateForComponentsAddedDuringUpdate) {
    struct Spawner : Component {
        Recorder* spawned = nullptr;
        void Update() override {
            // Spawns once, so the second step does not add another recorder.
            if (!spawned) {
                spawned = &GameObject::Create("late").AddComponent<Recorder>("late");
            }
        }
    };
    auto& s = GameObject::Create("s").AddComponent<Spawner>();
    app.Step();
    ASSERT_NE(s.spawned, nullptr);
    // A component added during the update pass is awake but gets no Update in that frame. Its
    // Start and first Update both come in the next step.
    EXPECT_EQ(s.spawned->updates, 0);
    app.Step();
    EXPECT_EQ(s.spawned->updates, 1);
    EXPECT_EQ(calls, (Calls{"late.Awake", "late.OnEnable", "late.Start"}));
}

TEST_F(GameObjectTest, ReparentKeepsWorldPositionWhenAsked) {
    GameObject& a = GameObject::Create("a");
    a.transform().SetLocalPosition({10, 0, 0});
    a.transform().SetLocalScale({2, 2, 1});
    a.transform().SetLocalRotation(90);
    GameObject& b = GameObject::Create("b");
    b.transform().SetLocalPosition({1, 2, 0});
    // With true, the world placement is kept: b stays at (1, 2), and its world scale stays 1 under
    // a parent scaled by 2.
    b.transform().SetParent(&a.transform(), true);
    engine::Vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(b.transform().lossyScale().x, 1, 1e-5);
    GameObject& c = GameObject::Create("c");
    c.transform().SetLocalPosition({1, 0, 0});
    // With false, the local values are kept and the parent applies to them: (1, 0) scaled by 2 is
    // (2, 0), turned by 90 degrees is (0, 2), and moved by 10 is (10, 2).
    c.transform().SetParent(&a.transform(), false);
    EXPECT_NEAR(c.transform().position().x, 10, 1e-4);
    EXPECT_NEAR(c.transform().position().y, 2, 1e-4); // rotated 90 and scaled 2
    // The second child to arrive has index 1; moving it to the front pushes b back to index 1.
    EXPECT_EQ(c.transform().GetSiblingIndex(), 1);
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(a.transform().GetChild(0), &c.transform());
    EXPECT_EQ(a.transform().Find("b"), &b.transform());
}

TEST_F(GameObjectTest, ComponentsInChildrenInHierarchyOrder) {
    GameObject& root = GameObject::Create("root");
    root.AddComponent<Recorder>("0");
    GameObject& a = GameObject::Create("a", &root.transform());
    a.AddComponent<Recorder>("1");
    GameObject& hidden = GameObject::Create("h", &a.transform(), nullptr, false);
    hidden.AddComponent<Recorder>("2");
    GameObject::Create("b", &root.transform()).AddComponent<Recorder>("3");
    // Joins the tags in the order found, so one string shows both which components were returned
    // and their order.
    auto tags = [](const std::vector<Recorder*>& list) {
        std::string s;
        for (auto* r : list) {
            s += r->tag;
        }
        return s;
    };
    // Depth first: the component under a comes before the one on b. The inactive object is left
    // out unless the argument is true.
    EXPECT_EQ(tags(root.GetComponentsInChildren<Recorder>()), "013");
    EXPECT_EQ(tags(root.GetComponentsInChildren<Recorder>(true)), "0123");
    EXPECT_EQ(app.engine().Scenes().FindFirstObjectOfType<Recorder>()->tag, "0");
    // Lookup by name also passes over inactive objects.
    EXPECT_EQ(GameObject::Find("h"), nullptr);
    EXPECT_EQ(GameObject::Find("b")->name(), "b");
}

TEST_F(GameObjectTest, SceneLoadAtEndOfFrameKeepsPersistentObjects) {
    auto& scenes = app.engine().Scenes();
    int built = 0;
    // Registers a builder for the scene, which runs when the scene is loaded, not here.
    scenes.Register("Lobby", [&](engine::Scene&) {
        ++built;
        GameObject::Create("lobbyRoot").AddComponent<Recorder>("lobby");
    });
    GameObject& keep = GameObject::Create("keep");
    GameObject::DontDestroyOnLoad(keep);
    GameObject& drop = GameObject::Create("drop");
    drop.AddComponent<Recorder>("drop");
    Ref<GameObject> dropRef(drop), keepRef(keep);
    std::string loadedName;
    // The connection is kept in a variable because the subscription ends when it is destroyed.
    auto conn = scenes.sceneLoaded.Subscribe([&](engine::Scene& s) { loadedName = s.name(); });
    EXPECT_TRUE(scenes.LoadScene("Lobby"));
    // An unknown name is refused and does not disturb the load already asked for.
    EXPECT_FALSE(scenes.LoadScene("Nowhere"));
    // The load waits for the end of the frame, so objects of the old scene are not pulled away
    // from code that is still running.
    EXPECT_EQ(built, 0);
    app.Step();
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(dropRef);
    EXPECT_TRUE(keepRef);
    EXPECT_EQ(loadedName, "Lobby");
    EXPECT_NE(GameObject::Find("lobbyRoot"), nullptr);
}

TEST_F(GameObjectTest, TimeScaleAndClampedGaps) {
    app.engine().Clock().timeScale = 0;
    // A scale of 0 stops scaled time. The 0.5 s gap is also cut to a third of a second in unscaled
    // time, so a long stall cannot cause a huge jump. The frame still counts.
    app.Step(0.5);
    EXPECT_EQ(engine::Time::time(), 0.0);
    EXPECT_NEAR(engine::Time::unscaledTime(), 1.0 / 3.0, 1e-12);
    EXPECT_EQ(engine::Time::frameCount(), 1);
}
