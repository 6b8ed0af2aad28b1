/*
 * Feeds hand-made SDL events to the translator and checks what comes out in the engine's input and
 * app events. Touches become visible only after the app steps a frame, so those tests send, step
 * and then look; keys and window events take effect at once. Positions go in as window points, or
 * as fractions of the window for fingers, and come out as drawable pixels with y counted from the
 * bottom.
 */
#include "platform/sdl/SdlInput.h"
#include "engine/device/AppEvents.h"
#include "engine/input/Input.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Zeroing the event leaves every field not set here at 0. The which argument lets a test pose as
// the mouse that SDL derives from touches.
SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

SDL_Event Key(SDL_Keycode sym) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    return e;
}

// SDL gives finger positions as fractions from 0 to 1 of the window, not as points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A high-DPI window: 540 x 960 points over 1080 x 1920 drawable pixels.
class SdlInputTest : public ::testing::Test {
protected:
    // Twice as many pixels as points each way, so a conversion that was left out shows up in every
    // expected position.
    void SetUp() override { events.SetGeometry(540, 960, 1080, 1920); }
    SdlInput::Action Send(const SDL_Event& e) { return events.Handle(e, input, app); }

    // Declared first because the two references below are taken from its engine, and members are
    // built in this order.
    testsupport::TestApp test;
    Input& input = test.engine().System<Input>();
    AppEvents& app = test.engine().System<AppEvents>();
    SdlInput events;
};

} // namespace

TEST_F(SdlInputTest, MouseIsFingerZeroInDrawablePixelsYUp) {
    Send(Button(SDL_MOUSEBUTTONDOWN, 10, 20));
    test.Step();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, Input::MOUSE_FINGER_ID);
    // 10 points are 20 pixels; 20 points down are 40 pixels, and 1920 - 40 = 1880 from the bottom.
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{20, 1880}));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    Send(Motion(30, 20));
    test.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // From 10 to 30 points is 20 points, or 40 pixels.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{40, 0}));
    Send(Button(SDL_MOUSEBUTTONUP, 30, 20));
    test.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

    // Motion without a held button, and mouse events SDL makes up from touches, are no touches.
    Send(Motion(50, 50));
    Send(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID));
    test.Step();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInputTest, WheelBecomesAPinchAroundTheCursor) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = 2;
    e.wheel.mouseX = 100;
    e.wheel.mouseY = 100;
    Send(e);
    test.Step();
    ASSERT_EQ(input.touchCount(), 2);
    Vec2 mid = (input.GetTouch(0).position + input.GetTouch(1).position) / 2;
    // The cursor at 100, 100 is pixel 200 across and 1920 - 200 = 1720 up; the two made-up fingers
    // lie evenly around it.
    EXPECT_EQ(mid, (Vec2{200, 1720}));
    // The first frame only puts the fingers down at the starting span; the spread shows on the
    // second, 1.1 x 1.1 = 1.21 times as wide.
    test.Step();
    float span = Vec2::Distance(input.GetTouch(0).position, input.GetTouch(1).position);
    EXPECT_NEAR(span, Input::WHEEL_PINCH_START_SPAN * 1.21f, 0.01f); // 1.1 per notch, 2 notches
}

TEST_F(SdlInputTest, TouchFingersGetTheirOwnIds) {
    Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    Send(Finger(SDL_FINGERDOWN, 91, 0.1f, 0.9f));
    test.Step();
    ASSERT_EQ(input.touchCount(), 2);
    // SDL's own ids, 77 and 91, are replaced by small numbers in the order the fingers went down.
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    // Half of 1080 is 540; a quarter of 1920 is 480 from the top, so 1440 from the bottom.
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{540, 1440}));
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);
    Send(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
    Send(Finger(SDL_FINGERMOTION, 12345, 0.5f, 0.5f)); // never went down
    test.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // The lifted finger is still listed for the frame in which it ends, the other is still down,
    // and the unknown one adds nothing.
    EXPECT_EQ(input.touchCount(), 2);
}

TEST_F(SdlInputTest, KeysAndWindowEventsReachTheApp) {
    int backs = 0;
    std::vector<bool> pauses, focus;
    auto c1 = app.onBack.Subscribe([&] { ++backs; });
    auto c2 = app.onPause.Subscribe([&](bool p) { pauses.push_back(p); });
    auto c3 = app.onFocus.Subscribe([&](bool f) { focus.push_back(f); });
    EXPECT_EQ(Send(Key(SDLK_ESCAPE)), SdlInput::Action::None);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(Send(Key(SDLK_F11)), SdlInput::Action::ToggleFullscreen);
    EXPECT_EQ(Send(Key(SDLK_F12)), SdlInput::Action::Screenshot);
    std::string typed;
    // Subscribed only now, so the keys sent above are not in the string. Shift has no character
    // and adds none.
    auto c0 = app.onKey.Subscribe([&](char k) { typed += k; });
    Send(Key(SDLK_h));
    Send(Key(SDLK_7));
    Send(Key(SDLK_LSHIFT));
    EXPECT_EQ(typed, "h7");
    SDL_Event repeat = Key(SDLK_ESCAPE);
    // A held key sends repeats; they must not count as more presses of back.
    repeat.key.repeat = 1;
    Send(repeat);
    EXPECT_EQ(backs, 1);

    // Minimised while the mouse is held: paused once, and the press is cancelled.
    Send(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
    test.Step();
    Send(Window(SDL_WINDOWEVENT_MINIMIZED));
    // SDL may report both events for one minimising, and the second must not pause again.
    Send(Window(SDL_WINDOWEVENT_HIDDEN));
    test.Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Cancelled);
    EXPECT_TRUE(app.paused());
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_RESTORED)), SdlInput::Action::Redraw);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    Send(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED)), SdlInput::Action::Resized);

    int quits = 0;
    auto c4 = app.onQuit.Subscribe([&] { ++quits; });
    Send(Window(SDL_WINDOWEVENT_CLOSE));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    // Closing the window and SDL's own quit both ask for the same thing, and listeners hear of it
    // once.
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(quits, 1);
}
