/*
 * Runs coroutines on a host component and checks on which frame, and where in that frame, they
 * resume. StartRoutine runs the body at once up to its first wait; after that the scheduler
 * resumes it as the app steps, following Update, or following LateUpdate for end-of-frame waits. A
 * routine ends by finishing, by its handle, by an error or with its owner, and the tests check
 * that its frame is freed. Many counts rest on the app stepping 60 frames to a second.
 */
#include "engine/routine/RoutineScheduler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Task.h"
#include "engine/routine/Wait.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using testsupport::TestApp;

namespace {

// Written by both the host and the routines, so their entries interleave in the order they ran.
std::vector<std::string> trace;

// Records where in the frame things happen, to place routine resumptions.
class Host : public Component {
protected:
    void Update() override { trace.push_back("Update"); }
    void LateUpdate() override { trace.push_back("LateUpdate"); }
};

// Sets a flag when the routine frame holding it is freed.
struct FrameGuard {
    // Must point at something that outlives the routine, as it is written while the frame is being
    // destroyed.
    bool* freed;
    ~FrameGuard() { *freed = true; }
};

class RoutineSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { trace.clear(); }
    // Members are built in this order: the app has to exist before an object is created, and the
    // object before its component.
    TestApp app;
    GameObject& object = GameObject::Create("host");
    Host& host = object.AddComponent<Host>();
};

// The coroutine frame keeps only the reference, so the caller's counter must outlive the routine.
Routine Countdown(int& counter) {
    while (counter > 0) {
        co_await WaitSeconds(1);
        --counter;
    }
}

} // namespace

TEST_F(RoutineSchedulerTest, OneSecondWaitEndsOnTheSixtiethFrame) {
    int counter = 3;
    RoutineHandle h = StartRoutine(host, Countdown(counter));
    app.StepFrames(59);
    EXPECT_EQ(counter, 3);
    app.Step();
    EXPECT_EQ(counter, 2);
    // Two waits of 60 frames each take the counter from 2 to 0, and the loop test then ends the
    // routine in that same resumption.
    app.StepFrames(120);
    EXPECT_EQ(counter, 0);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineSchedulerTest, ScaledWaitsStandStillAtTimeScaleZeroRealWaitsDoNot) {
    bool scaled = false, real = false;
    // The flags are passed as parameters, which the coroutine frame keeps. Captures would live in
    // the lambda object instead, and that must then outlive the routine.
    auto wait = [](bool& done, bool realTime) -> Routine {
        if (realTime) {
            co_await WaitRealSeconds(0.15);
        } else {
            co_await WaitSeconds(0.15);
        }
        done = true;
    };
    StartRoutine(host, wait(scaled, false));
    StartRoutine(host, wait(real, true));
    Time::SetTimeScale(0);
    // At 60 frames a second 0.15 s is 9 frames, so the real wait is still open after 8 and ends on
    // the next.
    app.StepFrames(8);
    EXPECT_FALSE(real);
    app.Step();
    EXPECT_TRUE(real);
    app.StepFrames(60);
    EXPECT_FALSE(scaled);
    Time::SetTimeScale(1);
    // The 69 frames at time scale 0 added nothing to the scaled wait, so it needs its full 9
    // frames from here.
    app.StepFrames(9);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineSchedulerTest, ResumptionsFallAfterUpdateAndEndOfFrameAfterLateUpdate) {
    auto r = []() -> Routine {
        trace.push_back("start");
        co_await WaitFrames(1);
        trace.push_back("frame");
        co_await WaitEndOfFrame();
        trace.push_back("end");
        co_await WaitEndOfFrame();
        trace.push_back("end2");
        co_await WaitFrames(2);
        trace.push_back("frames2");
    };
    // Gets the host's start out of the way, so that the trace holds only the frames counted below.
    app.Step(); // Host starts
    trace.clear();
    StartRoutine(host, r());
    app.StepFrames(4);
    std::vector<std::string> expected{
        "start",                                     // at once, up to the first wait
        "Update", "frame",      "LateUpdate", "end", // frame 1: end of frame in the same frame
        "Update", "LateUpdate", "end2",              // frame 2: the next end of frame
        "Update", "LateUpdate",                      // frame 3
        "Update", "frames2",    "LateUpdate"};       // frame 4: two frames after frame 2
    EXPECT_EQ(trace, expected);
}

TEST_F(RoutineSchedulerTest, WaitUntilAndNestedRoutinesRunInOrder) {
    bool gate = false;
    auto child = [](bool& g) -> Routine {
        trace.push_back("child.begin");
        co_await WaitUntil([&g] { return g; });
        trace.push_back("child.end");
    };
    auto parent = [&]() -> Routine {
        trace.push_back("parent.begin");
        // The child starts inside this await and runs to its own first wait, which is why both
        // begin entries are there before a step.
        co_await child(gate);
        trace.push_back("parent.end");
    };
    RoutineHandle h = StartRoutine(host, parent());
    EXPECT_EQ(trace, (std::vector<std::string>{"parent.begin", "child.begin"}));
    app.StepFrames(3);
    gate = true;
    trace.clear();
    app.Step();
    // The end of the child resumes the parent in the same pass, with no frame lost between them.
    EXPECT_EQ(trace, (std::vector<std::string>{"Update", "child.end", "parent.end", "LateUpdate"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineSchedulerTest, ErrorInNestedRoutineReachesTheParentAndOuterErrorsAreLogged) {
    testsupport::CapturedLog log;
    std::string caught;
    auto failing = []() -> Routine {
        co_await WaitFrames(1);
        throw std::runtime_error("boom");
    };
    auto parent = [&]() -> Routine {
        try {
            co_await failing();
        } catch (const std::exception& e) {
            caught = e.what();
        }
        // Outside the try block, so this second error leaves the outermost routine and ends up in
        // the log.
        co_await failing();
    };
    StartRoutine(host, parent());
    // The first error comes on frame 1, and the second call then starts at once and throws on
    // frame 2; the third frame is to spare.
    app.StepFrames(3);
    EXPECT_EQ(caught, "boom");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
}

TEST_F(RoutineSchedulerTest, StopsWithItsOwnerAndFreesTheFrame) {
    struct Case {
        const char* name;
        void (*act)(GameObject&, Host&);
    };
    // Each case takes the owner out of action in another way. Switching it off and on again within
    // one frame must still end the routine, not merely pause it.
    const Case cases[] = {
        {"deactivated and back",
         [](GameObject& o, Host&) { o.SetActive(false), o.SetActive(true); }},
        {"disabled", [](GameObject&, Host& h) { h.SetEnabled(false); }},
        {"destroyed", [](GameObject& o, Host&) { GameObject::Destroy(&o); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = GameObject::Create("owner");
        Host& h = o.AddComponent<Host>();
        bool freed = false, resumed = false;
        auto r = [](bool& f, bool& res) -> Routine {
            // A local of the coroutine, so it is destroyed with the frame even though the body
            // never reaches its end.
            FrameGuard guard{&f};
            co_await WaitFrames(3);
            res = true;
        };
        RoutineHandle handle = StartRoutine(h, r(freed, resumed));
        app.Step();
        c.act(o, h);
        app.Step(); // a destroy takes effect at the end of this frame
        EXPECT_FALSE(handle.IsRunning());
        // Goes past the frame on which the 3-frame wait would have ended, so a routine still alive
        // would have set its flag by now.
        app.StepFrames(3);
        EXPECT_TRUE(freed);
        EXPECT_FALSE(resumed);
    }
}

TEST_F(RoutineSchedulerTest, StopByHandleFromOutsideAndFromInside) {
    bool freed = false;
    int ticks = 0;
    // Declared before the lambda, so that the body can reach its own handle; it is assigned before
    // the first wait ends.
    RoutineHandle self;
    auto r = [&]() -> Routine {
        FrameGuard guard{&freed};
        for (;;) {
            co_await WaitFrames(1);
            if (++ticks == 3) {
                // The body is running at this point and carries on to the next co_await; it is not
                // resumed from there, so ticks stays at 3.
                self.Stop();
            }
        }
    };
    self = StartRoutine(host, r());
    app.StepFrames(10);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(freed);
    EXPECT_FALSE(self.IsRunning());

    bool freed2 = false;
    auto idle = [](bool& f) -> Routine {
        FrameGuard guard{&f};
        co_await WaitSeconds(100);
    };
    RoutineHandle h = StartRoutine(host, idle(freed2));
    RoutineHandle copy = h;
    // Copies of a handle refer to the same routine. It is suspended here, so its frame is freed
    // inside the call, without a step.
    copy.Stop();
    EXPECT_TRUE(freed2);
    EXPECT_FALSE(h.IsRunning());
    h.Stop(); // stopping twice is harmless
}

TEST_F(RoutineSchedulerTest, RoutineDestroyingItsOwnerEndsCleanly) {
    bool after = false;
    auto r = [&]() -> Routine {
        co_await WaitFrames(1);
        // The object is still there until the end of the frame, so the body goes on to its next
        // wait and is dropped there.
        GameObject::Destroy(&object);
        co_await WaitFrames(1);
        after = true;
    };
    StartRoutine(host, r());
    app.StepFrames(4);
    EXPECT_FALSE(after);
    // Checks the scheduler itself, so an entry left behind for the destroyed owner would show up.
    EXPECT_EQ(Engine::Current().System<RoutineScheduler>().RunningCount(), 0u);
}

TEST_F(RoutineSchedulerTest, InactiveOwnerCannotStartRoutines) {
    testsupport::CapturedLog log;
    object.SetActive(false);
    bool ran = false;
    auto r = [](bool& f) -> Routine {
        f = true;
        co_return;
    };
    RoutineHandle h = StartRoutine(host, r(ran));
    // A refused routine does not run even the part before its first wait.
    EXPECT_FALSE(ran);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "host"));
}

TEST_F(RoutineSchedulerTest, RoutineStartedDuringThePassWaitsForTheNextPass) {
    int innerTicks = 0;
    auto inner = [](int& t) -> Routine {
        for (;;) {
            co_await WaitFrames(1);
            ++t;
        }
    };
    auto outer = [&]() -> Routine {
        co_await WaitFrames(1);
        StartRoutine(host, inner(innerTicks));
    };
    StartRoutine(host, outer());
    app.Step();
    // The outer routine resumed in this pass and started the inner one, whose one-frame wait must
    // not be met by the same pass.
    EXPECT_EQ(innerTicks, 0);
    app.Step();
    EXPECT_EQ(innerTicks, 1);
}

TEST_F(RoutineSchedulerTest, AwaitsATaskValueOrItsError) {
    TaskSource<int> source;
    TaskSource<void> failing;
    int got = 0;
    std::string error;
    auto r = [&]() -> Routine {
        got = co_await source.GetTask();
        try {
            co_await failing.GetTask();
        } catch (const std::exception& e) {
            error = e.what();
        }
    };
    StartRoutine(host, r());
    // With no result set, the routine stays suspended in its first await however many frames pass.
    app.StepFrames(2);
    source.SetResult(42);
    app.Step();
    EXPECT_EQ(got, 42);
    // The stored exception is thrown again out of the co_await, so an ordinary catch in the
    // routine receives it.
    failing.SetError(std::make_exception_ptr(std::runtime_error("missing")));
    app.Step();
    EXPECT_EQ(error, "missing");
}
