/*
 * Schedules actions on a probe component and steps the app by whole frames to see on which frame,
 * and at which point of it, they run. The probe logs its LateUpdate into a list shared with the
 * actions, so the list shows their order.
 */
#include "kit/utils/WaitInvoke.h"
#include "engine/core/GameObject.h"
#include "kit/utils/WaitNextFrame.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

std::vector<std::string> order;

struct Probe : Component {
    void LateUpdate() override { order.push_back("LateUpdate"); }
};

class WaitInvokeTest : public ::testing::Test {
protected:
    void SetUp() override { order.clear(); }
    testsupport::TestApp app;
    GameObject& object = GameObject::Create("target");
    Probe& probe = object.AddComponent<Probe>();
};

} // namespace

TEST_F(WaitInvokeTest, CallsAfterScaledSecondsUnlessTheTargetWentAway) {
    int calls = 0;
    kit::WaitInvoke(probe, 0.5, [&] { ++calls; });
    kit::WaitInvoke(probe, 0.5, nullptr); // an empty action is allowed
    // Half a second is 30 frames at 60 a second: still waiting after 29, called on the next.
    app.StepFrames(29);
    EXPECT_EQ(calls, 0);
    app.Step();
    EXPECT_EQ(calls, 1);

    kit::WaitInvoke(probe, 0.5, [&] { ++calls; });
    app.StepFrames(10);
    // Going inactive drops the waiting call for good: it doesn't resume on reactivation, though 60
    // more frames pass.
    object.SetActive(false);
    object.SetActive(true);
    app.StepFrames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(WaitInvokeTest, WaitNextFrameCallsAtTheEndOfThisFrameThenAfterMoreFrames) {
    app.Step();
    order.clear();
    kit::WaitNextFrame(
        probe, [] { order.push_back("zero"); }, 0);
    kit::WaitNextFrame(
        probe, [] { order.push_back("two"); }, 2);
    app.StepFrames(3);
    // Frame 1 ends with "zero"; "two" comes two frames later, in frame 3's routine pass.
    EXPECT_EQ(order,
              (std::vector<std::string>{"LateUpdate", "zero", "LateUpdate", "two", "LateUpdate"}));
}
