/*
 * Drives tweens and sequences by stepping a test app frame by frame and compares the transform and
 * the callbacks with what is due at that moment. A step is 1/60 s, so a 0.5 s tween takes 30
 * steps, and many tests look one frame before the end as well as on it. The tests share a fixture
 * with one target object and a list of callback names, whose order is part of what is checked.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTo.h"
#include "tests/support/TestApp.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using testsupport::TestApp;

namespace {

class TweenTest : public ::testing::Test {
protected:
    // Declared first so that the app exists before the next member creates a GameObject.
    TestApp app;
    GameObject& object = GameObject::Create("target");
    Transform& tr = object.transform();
    std::vector<std::string> calls;

    // The callback appends to the fixture's own list through this, so one comparison of calls
    // checks which callbacks ran, how often and in what order.
    Tween::Callback Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

} // namespace

TEST_F(TweenTest, MoveLandsExactlyOnTheEndValueAfterItsDuration) {
    Vec3 to{0.1f, 0.7f, 0.3f};
    Tween t = TransformTween::Move(tr, to, 0.5);
    t.SetEase(Ease::Linear);
    app.StepFrames(15);
    // 15 of 30 frames on a linear ease is half of 0.1.
    EXPECT_NEAR(tr.position().x, 0.05f, 1e-5);
    app.StepFrames(14);
    EXPECT_TRUE(t.IsActive());
    EXPECT_NE(tr.position(), to);
    app.Step();
    // Compared without tolerance: 0.1, 0.7 and 0.3 have no exact float form, so any rounding left
    // over from interpolation would show here.
    EXPECT_EQ(tr.position(), to);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbacksRunInOrderAndDelayHoldsTheStart) {
    tr.SetLocalScale({2, 2, 2});
    int updates = 0;
    TransformTween::Scale(tr, 1.0f, 0.1)
        .SetDelay(0.5)
        .OnStart(Note("start"))
        .OnUpdate([&] { ++updates; })
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    // The 0.5 s delay is 30 frames, so frame 29 must still be silent and frame 30 runs OnStart
    // with the scale untouched at 2.
    app.StepFrames(29);
    EXPECT_TRUE(calls.empty());
    app.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"start"}));
    EXPECT_EQ(tr.localScale().x, 2);
    app.StepFrames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_EQ(tr.localScale(), (Vec3{1, 1, 1}));
    // One update on the frame that starts the tween, at progress zero, and one for each of the 6
    // frames of its 0.1 s.
    EXPECT_EQ(updates, 7);
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
    struct Case {
        LoopType type;
        int loops;
        float endX;
    };
    // Yoyo turns back on every second pass, so 2 loops end at the start value 0 and 3 loops end at
    // 1, while Restart ends at 1 whatever the count.
    const Case cases[] = {
        {LoopType::Restart, 3, 1}, {LoopType::Yoyo, 2, 0}, {LoopType::Yoyo, 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        // The previous case leaves x at its own end value, so without this reset a move to 1 could
        // start at 1 and show nothing.
        tr.SetPosition({0, 0, 0});
        int steps = 0;
        Tween t = TransformTween::MoveX(tr, 1, 0.25);
        t.SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
        // A pass of 0.25 s is 15 frames; 3 loops must still be active on frame 44 and finished on
        // frame 45.
        app.StepFrames(15 * c.loops - 1);
        EXPECT_TRUE(t.IsActive());
        app.Step();
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(tr.position().x, c.endX);
        // The last pass counts as completion and not as a step, so 3 loops report 2 steps.
        EXPECT_EQ(steps, c.loops - 1);
    }
    Tween forever = TransformTween::MoveX(tr, 5, 0.1);
    forever.SetLoops(-1);
    // 600 frames are 100 passes of 0.1 s; a loop count of -1 leaves Kill as the way to end it.
    app.StepFrames(600);
    EXPECT_TRUE(forever.IsActive());
    forever.Kill();
    EXPECT_FALSE(forever.IsActive());
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZero) {
    Tween scaled = TransformTween::MoveX(tr, 1, 0.15);
    GameObject& other = GameObject::Create("other");
    Tween real = TransformTween::MoveX(other.transform(), 1, 0.15);
    // Passing true puts this tween on unscaled time, so its 0.15 s pass in 9 frames although the
    // time scale is 0. The scaled tween has its own target, so the two positions cannot mix.
    real.SetUpdate(true);
    Time::SetTimeScale(0);
    app.StepFrames(9);
    EXPECT_FALSE(real.IsActive());
    EXPECT_EQ(other.transform().position().x, 1);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_EQ(tr.position().x, 0);
}

TEST_F(TweenTest, SequenceAppendJoinInsertIntervalAndCallbacksLandOnEndValues) {
    Sequence s = Sequence::Create();
    // The timeline this builds: scale up and rotation from 0 to 0.2, the first callback at 0.2,
    // scale down from 0.2 to 0.5, then the interval to 0.6. The inserted move starts at 0.5 and
    // ends at 0.7, past the interval, so it stretches the sequence and the last AppendCallback
    // lands at 0.7.
    s.Append(TransformTween::Scale(tr, 1.1f, 0.2).SetEase(Ease::Linear))
        .Join(TransformTween::LocalRotate(tr, 45, 0.2))
        .AppendCallback(Note("after scale up"))
        .Append(TransformTween::Scale(tr, 1.0f, 0.3))
        .AppendInterval(0.1)
        .InsertCallback(0.1, Note("at 0.1"))
        .Insert(0.5, TransformTween::LocalMoveY(tr, 3, 0.2).OnComplete(Note("moved")))
        .AppendCallback(Note("end"));
    s.OnComplete(Note("sequence complete"));
    EXPECT_DOUBLE_EQ(s.Duration(), 0.7);
    // 6 frames reach 0.1 s: the inserted callback is due at that very time, and the scale is
    // halfway from 1 to 1.1.
    app.StepFrames(6);
    EXPECT_EQ(calls, (std::vector<std::string>{"at 0.1"}));
    EXPECT_NEAR(tr.localScale().x, 1.05f, 1e-5);
    app.StepFrames(6);
    EXPECT_EQ(tr.localScale().x, 1.1f);
    EXPECT_EQ(tr.localRotation(), 45);
    app.StepFrames(30);
    // Three callbacks fall on 0.7. The nested tween's completion comes first, then the callback at
    // the end of the timeline, then the completion of the whole sequence.
    EXPECT_EQ(calls, (std::vector<std::string>{"at 0.1", "after scale up", "moved", "end",
                                               "sequence complete"}));
    EXPECT_EQ(tr.localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(tr.localPosition().y, 3);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceEaseMapsTheWholeTimelineAndLoopsReplayIt) {
    Sequence s = Sequence::Create();
    s.Append(TransformTween::MoveX(tr, 1, 0.5).SetEase(Ease::Linear))
        .Append(TransformTween::MoveX(tr, 0, 0.5).SetEase(Ease::Linear));
    s.SetEase(Ease::InQuad);
    app.StepFrames(30); // half the time is a quarter of the timeline: x at 0.5
    EXPECT_NEAR(tr.position().x, 0.5f, 1e-4);
    // Ends the first sequence halfway so that it does not go on writing x while the second one is
    // measured.
    s.Kill();

    tr.SetPosition({0, 0, 0});
    int done = 0;
    Sequence looped = Sequence::Create();
    looped.Append(TransformTween::MoveX(tr, 2, 0.25).SetEase(Ease::Linear)).AppendCallback([&] {
        ++done;
    });
    looped.SetLoops(3, LoopType::Restart);
    app.StepFrames(20); // 1/3 into loop 2: back through the start
    EXPECT_NEAR(tr.position().x, 2.0f / 3, 1e-4);
    // Frame 45 ends the third pass of 15 frames. The appended callback belongs to the timeline, so
    // it runs in the last pass too and the count is 3.
    app.StepFrames(25);
    EXPECT_EQ(tr.position().x, 2);
    EXPECT_EQ(done, 3);
    EXPECT_FALSE(looped.IsActive());
}

TEST_F(TweenTest, KillingASequenceFromItsOwnCallbackIsSafe) {
    Sequence s = Sequence::Create();
    bool later = false;
    s.Append(TransformTween::MoveX(tr, 1, 0.1))
        .AppendCallback([&] {
            calls.push_back("kill");
            s.Kill();
        })
        .Append(TransformTween::MoveX(tr, 5, 0.1))
        .AppendCallback([&] { later = true; });
    s.OnKill(Note("onKill"));
    // 20 frames are more than the whole 0.2 s timeline, so the second move and its callback had
    // time to run if the kill had not stopped them. x stays at 1, where the first move ended.
    app.StepFrames(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"kill", "onKill"}));
    EXPECT_FALSE(later);
    EXPECT_EQ(tr.position().x, 1);
    // The pooled state is reused by a new tween; the old handle must not reach it.
    Tween fresh = TransformTween::MoveX(tr, 2, 0.1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensSilentlyEvenFromACallback) {
    GameObject& doomed = GameObject::Create("doomed");
    Tween a = TransformTween::MoveX(doomed.transform(), 1, 1.0).OnKill(Note("should not run"));
    Sequence s = Sequence::Create();
    s.Append(TransformTween::MoveX(tr, 1, 0.1))
        .AppendCallback([&] { GameObject::DestroyImmediate(&object); })
        .Append(TransformTween::MoveX(tr, 2, 0.1))
        .AppendCallback(Note("sequence went on"));
    app.StepFrames(3);
    GameObject::Destroy(&doomed);
    app.StepFrames(20);
    EXPECT_FALSE(a.IsActive());
    // The OnKill of the first tween is missing from the list because the loss of a target ends a
    // tween without callbacks.
    EXPECT_EQ(calls, (std::vector<std::string>{"sequence went on"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, KillTweensOfTargetWithOrWithoutCompleting) {
    GameObject& other = GameObject::Create("other");
    Tween mine = TransformTween::MoveX(tr, 4, 1).OnComplete(Note("mine complete"));
    Tween second = TransformTween::Scale(tr, 3.0f, 1);
    Tween theirs = TransformTween::MoveX(other.transform(), 4, 1);
    app.StepFrames(5);
    // Passing true first brings each tween to its end value and runs OnComplete. The count covers
    // both tweens of this transform and leaves out the one on the other object.
    EXPECT_EQ(KillTweensOf(tr, true), 2);
    EXPECT_EQ(tr.position().x, 4);
    EXPECT_EQ(tr.localScale().x, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"mine complete"}));
    EXPECT_FALSE(mine.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_TRUE(theirs.IsActive());
    EXPECT_EQ(KillTweensOf(other.transform()), 1);
    // Without completing, x stays where 5 of 60 frames had brought it.
    EXPECT_LT(other.transform().position().x, 4);
}

TEST_F(TweenTest, RotateShortestWayOrThroughEveryDegree) {
    tr.SetRotation(350);
    float maxSeen = 0;
    TransformTween::Rotate(tr, 10, 0.2).OnUpdate([&] {
        maxSeen = std::max(maxSeen, tr.rotation());
    });
    app.StepFrames(12);
    // The turn is 20 degrees upwards, from 350 to 370, yet the value left at the end is the
    // requested 10.
    EXPECT_EQ(tr.rotation(), 10);
    EXPECT_GT(maxSeen, 350); // went up through 360, not down through 180

    tr.SetRotation(20);
    // EveryDegree takes the difference as it stands: ten full turns down from 20 to -3580. Halfway
    // is -1780, and the angle is not wrapped on the way or at the end.
    Tween spin = TransformTween::Rotate(tr, 20 - 3600, 1.0, RotateMode::EveryDegree);
    spin.SetEase(Ease::Linear);
    app.StepFrames(30);
    EXPECT_NEAR(tr.rotation(), 20 - 1800, 1e-2);
    app.StepFrames(30);
    EXPECT_EQ(tr.rotation(), 20 - 3600);
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndEndsWhereItStarted) {
    tr.SetLocalPosition({1, 2, 0});
    float far = 0;
    TransformTween::ShakePosition(tr, 0.2, 0.1f, 10, 90, false, true).OnUpdate([&] {
        far = std::max(far, Vec3::Distance(tr.localPosition(), {1, 2, 0}));
    });
    app.StepFrames(12);
    // The lower bound proves that the shake moved the object at all; the upper one is the strength
    // of 0.1 plus a little float slack.
    EXPECT_GT(far, 0.01f);
    EXPECT_LE(far, 0.1f + 1e-5f);
    EXPECT_EQ(tr.localPosition(), (Vec3{1, 2, 0}));

    tr.SetLocalScale({1, 1, 1});
    TransformTween::ShakeScale(tr, 0.3, 0.5f);
    app.StepFrames(18);
    EXPECT_EQ(tr.localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenTest, JumpHopsAndLandsExactly) {
    Vec3 to{10, 0, 0};
    float peak = 0;
    TransformTween::Jump(tr, to, 150, 1, 0.5).SetEase(Ease::Linear).OnUpdate([&] {
        peak = std::max(peak, tr.position().y);
    });
    // With linear ease the single hop peaks at half time, so frame 15 is both x = 5 and the full
    // height of 150. The peak check at the end rules out a higher point on any other frame.
    app.StepFrames(15);
    EXPECT_NEAR(tr.position().x, 5, 1e-4);
    EXPECT_NEAR(tr.position().y, 150, 1e-3);
    app.StepFrames(15);
    EXPECT_EQ(tr.position(), to);
    EXPECT_NEAR(peak, 150, 1e-3);
}

TEST_F(TweenTest, GenericToDrivesAnyPropertyAndSnaps) {
    struct Widget : Component {
        Color color = Color::White();
        Vec2 anchored{0, 0};
    };
    Widget& w = object.AddComponent<Widget>();
    Widget* p = &w;
    // The getter and setter do not tell the tween whose property they reach, so SetTarget names
    // the widget. They hold a plain pointer, so the widget must outlive the tween.
    TweenTo<Color>([p] { return p->color; }, [p](Color c) { p->color = c; }, Color::Clear(), 0.5)
        .SetTarget(w);
    TweenTo<Vec2>([p] { return p->anchored; }, [p](Vec2 v) { p->anchored = v; }, Vec2{10.4f, 0},
                  0.5)
        .SetTarget(w)
        .SetSnapping(true)
        .SetEase(Ease::Linear);
    app.StepFrames(7);
    EXPECT_EQ(w.anchored.x, 2); // 10.4 * 7/30, rounded
    app.StepFrames(23);
    EXPECT_EQ(w.color, Color::Clear());
    // Snapping applies to the end value as well: 10.4 lands on 10.
    EXPECT_EQ(w.anchored.x, 10);
}

TEST_F(TweenTest, RelativeEndAndDelayedCall) {
    tr.SetPosition({1, 0, 0});
    // Relative makes 2 a distance, so x ends at 1 + 2 = 3 instead of 2.
    TransformTween::MoveX(tr, 2, 0.1).SetRelative();
    DelayedCall(0.5, Note("called"));
    // The move is long over after 6 frames, while the delayed call is due on frame 30 and must not
    // run on frame 29.
    app.StepFrames(29);
    EXPECT_EQ(tr.position().x, 3);
    EXPECT_TRUE(calls.empty());
    app.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"called"}));
}
