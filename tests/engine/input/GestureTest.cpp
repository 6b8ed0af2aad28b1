/*
 * Feeds touches by hand and checks how the tap, pan and pinch recognisers interpret them. Touches
 * go into the input system and take effect when a frame is stepped, after which the recognisers
 * change state and raise an event. The fixture logs each reported state with its recogniser, so
 * tests can compare whole sequences as well as the current state. Both the order of feeding and
 * the frame boundaries matter, since distances and changes are measured from one frame to the
 * next.
 */
#include "engine/device/Screen.h"
#include "engine/input/GestureHost.h"
#include "engine/input/Input.h"
#include "engine/input/PanGestureRecognizer.h"
#include "engine/input/PinchGestureRecognizer.h"
#include "engine/input/TapGestureRecognizer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

class GestureTest : public ::testing::Test {
protected:
    GestureTest() {
        // The movement threshold depends on the screen density, so it is fixed at one pixel per
        // point for the coordinates used here.
        Screen::SetDpiScale(1);
        for (GestureRecognizer* g : std::initializer_list<GestureRecognizer*>{&tap, &pan, &pinch}) {
            host().AddGesture(*g);
            // Each event adds one entry. The connections are stored because a handler is removed
            // when its connection dies.
            connections.push_back(g->stateUpdated.Subscribe([this, g](GestureRecognizer&) {
                log.push_back({g, g->state()});
            }));
        }
    }
    GestureHost& host() { return GestureHost::Current(); }
    void Feed(int id, Vec2 p, TouchPhase phase) { Input::Current().FeedTouch(id, p, phase); }
    void Frame() { app.Step(); }
    // Picks one recogniser's states out of the shared log, in the order they were reported.
    std::vector<GestureState> StatesOf(const GestureRecognizer& g) const {
        std::vector<GestureState> out;
        for (auto& [who, s] : log) {
            if (who == &g) {
                out.push_back(s);
            }
        }
        return out;
    }

    // Members are destroyed from the last to the first: the connections go, then the recognisers,
    // and the app after them, so a recogniser can still leave its host.
    testsupport::TestApp app;
    TapGestureRecognizer tap;
    PanGestureRecognizer pan;
    PinchGestureRecognizer pinch;
    std::vector<std::pair<GestureRecognizer*, GestureState>> log;
    std::vector<Connection> connections;
};

using S = GestureState;

TEST_F(GestureTest, TapEndsAtLiftPointAndNeverPans) {
    Feed(0, {100, 200}, TouchPhase::Began);
    Frame();
    // A few pixels of drift are allowed in a tap, and the reported point is where the finger
    // lifted, not where it landed.
    Feed(0, {103, 202}, TouchPhase::Moved);
    Frame();
    Feed(0, {103, 202}, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(StatesOf(tap), (std::vector{S::Ended}));
    EXPECT_FLOAT_EQ(tap.focusX(), 103);
    EXPECT_FLOAT_EQ(tap.focusY(), 202);
    EXPECT_TRUE(StatesOf(pan).empty());
    // Ended lasts for one frame, after which the recogniser is ready for the next touch.
    Frame();
    EXPECT_EQ(tap.state(), S::Possible);
}

TEST_F(GestureTest, TapThatBecamePanFailsAndPanReportsDeltas) {
    Feed(0, {100, 100}, TouchPhase::Began);
    Frame();
    Feed(0, {105, 100}, TouchPhase::Moved);
    Frame();
    EXPECT_EQ(pan.state(), S::Possible); // under the start threshold
    Feed(0, {130, 100}, TouchPhase::Moved);
    Frame();
    EXPECT_EQ(pan.state(), S::Began);
    EXPECT_TRUE(pan.IsExecuting());
    // Measured from the previous frame, 130 - 105, and not from where the finger landed, which
    // would give 30.
    EXPECT_FLOAT_EQ(pan.deltaX(), 25);
    Feed(0, {130, 90}, TouchPhase::Moved);
    Frame();
    EXPECT_EQ(pan.state(), S::Changed);
    EXPECT_FLOAT_EQ(pan.deltaX(), 0);
    EXPECT_FLOAT_EQ(pan.deltaY(), -10);
    Feed(0, {130, 90}, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(StatesOf(pan), (std::vector{S::Began, S::Changed, S::Ended}));
    // The tap fails as soon as the movement counts as a pan, so the later lift does not bring a
    // second outcome.
    EXPECT_EQ(StatesOf(tap), (std::vector{S::Failed}));
}

TEST_F(GestureTest, TapHeldTooLongFails) {
    Feed(0, {10, 10}, TouchPhase::Began);
    Frame();
    // The finger does not move, so the time held is the sole reason for the failure.
    app.Advance(TapGestureRecognizer::TAP_MAX_SECONDS + 0.05);
    Feed(0, {10, 10}, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(StatesOf(tap), (std::vector{S::Failed}));
}

TEST_F(GestureTest, TouchStartingAndEndingInOneFrameStillTaps) {
    Feed(0, {50, 60}, TouchPhase::Began);
    Feed(0, {50, 60}, TouchPhase::Ended);
    Frame();
    // Both phases arrived before one frame, but the frame shows just the start. The end is held
    // for the next one, so a very quick tap is not lost, and the touch is gone one frame after
    // that.
    EXPECT_EQ(Input::Current().GetTouch(0).phase, TouchPhase::Began);
    Frame();
    EXPECT_EQ(StatesOf(tap), (std::vector{S::Ended}));
    Frame();
    EXPECT_EQ(Input::Current().touchCount(), 0);
}

TEST_F(GestureTest, PinchMultiplierFocusAndCoincidingFingers) {
    // At speed 1 the multiplier is the plain ratio of finger distances.
    pinch.zoomSpeed = 1;
    Feed(1, {100, 100}, TouchPhase::Began);
    Feed(2, {200, 100}, TouchPhase::Began);
    Frame();
    Feed(1, {75, 100}, TouchPhase::Moved);
    Feed(2, {225, 100}, TouchPhase::Moved);
    Frame();
    EXPECT_EQ(pinch.state(), S::Began);
    // The distance grows from 100 to 150, giving 1.5, and the focus is midway between 75 and 225.
    EXPECT_FLOAT_EQ(pinch.scaleMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(pinch.focusX(), 150);
    // The fingers meet: no scale information, a multiplier of 1, no NaN.
    Feed(1, {150, 100}, TouchPhase::Moved);
    Feed(2, {150, 100}, TouchPhase::Moved);
    Frame();
    EXPECT_EQ(pinch.state(), S::Changed);
    EXPECT_EQ(pinch.scaleMultiplier(), 1);
    Feed(2, {160, 100}, TouchPhase::Moved);
    Frame();
    // The previous distance was 0, so there is no ratio to form even though the fingers are apart
    // again.
    EXPECT_EQ(pinch.scaleMultiplier(), 1);
    Feed(2, {160, 100}, TouchPhase::Ended);
    Frame();
    // Lifting one of the two fingers is enough to end the pinch.
    EXPECT_EQ(pinch.state(), S::Ended);
    EXPECT_TRUE(StatesOf(tap).empty() || StatesOf(tap).back() == S::Failed);
}

TEST_F(GestureTest, CancelledTouchCancelsExecutingPanAndFailsTap) {
    Feed(0, {0, 0}, TouchPhase::Began);
    Frame();
    Feed(0, {40, 0}, TouchPhase::Moved);
    Frame();
    ASSERT_TRUE(pan.IsExecuting());
    // A pan in progress reports Cancelled rather than Ended, so listeners can tell an interruption
    // from a finished drag.
    Input::Current().CancelAll();
    Frame();
    EXPECT_EQ(pan.state(), S::Cancelled);
    Frame();
    EXPECT_EQ(pan.state(), S::Possible);
    EXPECT_EQ(Input::Current().touchCount(), 0);
    Feed(0, {0, 0}, TouchPhase::Began);
    Frame();
    // The finger has not moved, so it would have been a tap had it been lifted; a cancelled touch
    // must not count as one.
    Feed(0, {0, 0}, TouchPhase::Cancelled);
    Frame();
    EXPECT_EQ(StatesOf(tap).back(), S::Failed);
}

TEST_F(GestureTest, RecognizerRemovedWhileExecutingStopsCleanly) {
    auto extra = std::make_unique<PanGestureRecognizer>();
    host().AddGesture(*extra);
    int calls = 0;
    auto c = extra->stateUpdated.Subscribe([&](GestureRecognizer& g) {
        ++calls;
        // Changes the host's list from inside the host's own pass, first removing the recogniser
        // that is reporting.
        host().RemoveGesture(g);
        host().RemoveGesture(pinch); // a later one in the same pass
    });
    Feed(0, {0, 0}, TouchPhase::Began);
    Frame();
    Feed(0, {50, 0}, TouchPhase::Moved);
    Frame();
    EXPECT_EQ(calls, 1);
    // Removal returns it to Possible without another event, which is why the count stays at 1.
    EXPECT_EQ(extra->state(), S::Possible);
    EXPECT_FALSE(host().HasGesture(*extra));
    Feed(0, {80, 0}, TouchPhase::Moved);
    Frame();
    EXPECT_EQ(calls, 1);
    // Destroying a recogniser that is still held removes it too.
    host().AddGesture(*extra);
    extra.reset();
    Frame();
    // The tap and the pan of the fixture remain; its pinch was removed by the handler above.
    EXPECT_EQ(host().GestureCount(), 2);
}

TEST_F(GestureTest, WheelPinchBecomesTwoSyntheticFingers) {
    Input::Current().FeedWheelPinch({270, 480}, 1.2f);
    Frame();
    // The first frame puts the two made-up fingers down and the second moves them apart, which the
    // pinch needs in order to see a ratio.
    Frame();
    EXPECT_EQ(pinch.state(), S::Began);
    EXPECT_NEAR(pinch.scaleMultiplier(), 1.2f, 1e-5);
    EXPECT_FLOAT_EQ(pinch.focusX(), 270);
    // A wheel has no lift, so a pause longer than the idle time stands for it and takes both
    // fingers away.
    app.Advance(Input::WHEEL_PINCH_IDLE_SECONDS + 0.02);
    EXPECT_EQ(StatesOf(pinch).back(), S::Ended);
    EXPECT_EQ(Input::Current().touchCount(), 0);
    EXPECT_TRUE(StatesOf(tap).empty() || StatesOf(tap).back() != S::Ended);
}

} // namespace

// A touch that has become a pan is never a tap, and a touch that did not become one is a tap:
// one movement threshold in points, whatever the pixel density. Each drag goes down, moves in
// 1-pixel steps to its length, and lifts there.
TEST_F(GestureTest, ADragIsEitherATapOrAPanNeverBoth) {
    struct Case {
        float points;
        bool pans;
    };
    // The limit lies between 9 and 10 points. At density 2 that means 18 pixels still tap and 20
    // pixels pan.
    const Case cases[] = {{5, false}, {9, false}, {10, true}, {12, true}, {15, true}, {20, true}};
    for (float density : {1.0f, 2.0f}) {
        Screen::SetDpiScale(density);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.points) + " points at density " +
                         std::to_string(density));
            // The same recognisers serve all the cases, so states from the last drag have to be
            // cleared.
            log.clear();
            Vec2 from{300, 300};
            float pixels = c.points * density;
            Feed(0, from, TouchPhase::Began);
            Frame();
            for (float moved = 1; moved <= pixels; ++moved) {
                Feed(0, from + Vec2{moved, 0}, TouchPhase::Moved);
                Frame();
            }
            Feed(0, from + Vec2{pixels, 0}, TouchPhase::Ended);
            Frame();
            // One more frame lets the recognisers return to Possible before the next drag begins.
            Frame();
            bool tapped = StatesOf(tap) == std::vector{S::Ended};
            bool panned = !StatesOf(pan).empty() && StatesOf(pan).front() == S::Began;
            EXPECT_EQ(panned, c.pans);
            EXPECT_EQ(tapped, !c.pans);
        }
    }
    // The scale is set through a static call and could outlast this test, so it is put back.
    Screen::SetDpiScale(1);
}
