/*
 * Loads two scenes in turn 600 times while their objects run endless routines and looping tweens,
 * then checks that little is left running. Busy supplies the work that each load cuts off, and
 * Survivor is kept across loads and tweens objects of whichever scene is current. Both also
 * destroy objects from callbacks, so loads, routines and tweens compete over the same objects.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenManager.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {

// A busy object: routines that count, wait and destroy things, and tweens whose callbacks
// destroy objects or start more tweens, so that scene loads cut everything off mid-flight.
class Busy : public Component {
public:
    // Both the tween callback and Nested may destroy this child, so each tests the reference
    // before using it.
    Ref<GameObject> victim;
    int ticks = 0;

protected:
    void Start() override {
        StartRoutine(*this, Tick());
        StartRoutine(*this, Nested());
        Sequence s = Sequence::Create();
        s.Append(TransformTween::Move(transform(), {1, 2, 0}, 0.05))
            .Join(TransformTween::Scale(transform(), 1.2f, 0.05))
            .AppendCallback([v = victim] {
                // The lambda holds its own copy of the reference and not `this`, so it reads
                // nothing from the Busy component when it runs.
                if (v) {
                    GameObject::Destroy(v.Get());
                }
            })
            .Append(TransformTween::Rotate(transform(), 720, 0.1, RotateMode::EveryDegree));
        // The endless loop keeps the sequence from finishing by itself, so a load always meets it
        // unfinished.
        s.SetLoops(-1, LoopType::Yoyo).SetTarget(gameObject());
        TransformTween::ShakePosition(transform(), 0.2f).SetLoops(-1).SetUpdate(true);
    }

private:
    Routine Tick() {
        for (;;) {
            co_await WaitSeconds(0.02);
            ++ticks;
        }
    }
    Routine Child() {
        co_await WaitFrames(2);
        co_await WaitEndOfFrame();
    }
    Routine Nested() {
        for (;;) {
            co_await Child();
            // `ticks` starts at 0, which is even, so the first wait can pass before Tick has
            // counted. Once the victim is gone the loop goes on without destroying anything.
            co_await WaitUntil([this] { return ticks % 2 == 0; });
            if (victim) {
                GameObject::Destroy(victim.Get());
            }
        }
    }
};

// Lives through every load and keeps tweening whatever the current scene holds.
class Survivor : public Component {
protected:
    void Update() override {
        // A new 0.3 second tween starts in each frame that finds the object, so several overlap.
        // The callback looks up "busy 4" by name when it runs, because the scene may have changed
        // since the tween began.
        if (GameObject* any = GameObject::Find("busy 3")) {
            TransformTween::LocalMoveX(any->transform(), 3, 0.3).OnComplete([] {
                if (GameObject* again = GameObject::Find("busy 4")) {
                    GameObject::Destroy(again);
                }
            });
        }
    }
};

void Build(Scene& scene, int objects) {
    for (int i = 0; i < objects; ++i) {
        GameObject& o = GameObject::Create("busy " + std::to_string(i), nullptr, &scene, true);
        GameObject& child = GameObject::Create("child", &o.transform());
        o.AddComponent<Busy>().victim = Ref<GameObject>(child);
    }
}

} // namespace

TEST(SceneSoakTest, LoadingScenesOverRunningRoutinesAndTweensStaysClean) {
    testsupport::TestApp app;
    SceneManager& scenes = app.engine().Scenes();
    scenes.Register("A", [](Scene& s) { Build(s, 40); });
    scenes.Register("B", [](Scene& s) { Build(s, 25); });
    GameObject& keeper = GameObject::Create("keeper");
    keeper.AddComponent<Survivor>();
    GameObject::DontDestroyOnLoad(keeper);

    int loads = 0;
    auto loaded = scenes.sceneLoaded.Subscribe([&](Scene&) { ++loads; });
    // Even rounds load B and odd rounds load A, so round 599 leaves A with its 40 objects. Each
    // load gets one to seven frames, and every fifth round runs them with time scale 0.
    for (int round = 0; round < 600; ++round) {
        scenes.LoadScene(round % 2 ? "A" : "B");
        Time::SetTimeScale(round % 5 == 0 ? 0.0 : 1.0);
        app.StepFrames(1 + round % 7);
    }
    EXPECT_EQ(loads, 600);
    app.StepFrames(3);
    // Nothing piles up: only the last scene's work is still running.
    EXPECT_LE(app.engine().System<RoutineScheduler>().RunningCount(), 2u * 40);
    // Both limits are sized for scene A: 2 * 40 = 80 routines, for Tick and Nested on each object,
    // and 3 * 40 + 2 = 122 tweens. If every load left its routines behind, there would be 300 * 80
    // + 300 * 50 = 39000.
    EXPECT_LE(app.engine().System<TweenManager>().ActiveCount(), 3 * 40 + 2);
}
