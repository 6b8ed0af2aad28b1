/*
 * Turns gestures into began, moved and ended touches, stepping the session after each so the
 * engine handles every phase in its own frame. Any step can stop the session, so it must be found
 * running before more touches are fed. Single-finger gestures and pinches use separate finger
 * numbers.
 */
#include "game/driver/SyntheticInput.h"

#include "engine/input/Input.h"
#include "game/driver/DriverSession.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr int FINGER = 0;
constexpr int PINCH_A = 1;
constexpr int PINCH_B = 2;
constexpr int PINCH_FRAMES = 12;
constexpr float PINCH_SPAN = 150; // pixels from the focus to each finger at the start

void Feed(int finger, engine::Vec2 at, engine::TouchPhase phase) {
    engine::Input::Current().FeedTouch(finger, at, phase);
}

} // namespace

void SyntheticInput::Tap(engine::Vec2 screen) {
    Feed(FINGER, screen, engine::TouchPhase::Began);
    session.Step();
    if (session.Running()) {
        Feed(FINGER, screen, engine::TouchPhase::Ended);
        session.Step();
    }
}

void SyntheticInput::Drag(engine::Vec2 from, engine::Vec2 to, double seconds) {
    // Rounded to the nearest frame, with at least one so that a drag of zero seconds still moves.
    int frames = std::max(1, static_cast<int>(std::lround(seconds / DriverSession::FRAME)));
    Feed(FINGER, from, engine::TouchPhase::Began);
    session.Step();
    for (int i = 1; i <= frames && session.Running(); ++i) {
        // With 4 frames the fractions are 0.25, 0.5, 0.75 and 1, so the last move is at the
        // destination before the finger lifts.
        float f = static_cast<float>(i) / static_cast<float>(frames);
        Feed(FINGER, from + (to - from) * f, engine::TouchPhase::Moved);
        session.Step();
    }
    if (session.Running()) {
        Feed(FINGER, to, engine::TouchPhase::Ended);
        session.Step();
    }
}

void SyntheticInput::Pinch(engine::Vec2 focus, float factor) {
    // The span is measured from the focus, so the fingers are twice that far apart.
    auto both = [&](float span, engine::TouchPhase phase) {
        Feed(PINCH_A, focus - engine::Vec2{span, 0}, phase);
        Feed(PINCH_B, focus + engine::Vec2{span, 0}, phase);
    };
    both(PINCH_SPAN, engine::TouchPhase::Began);
    session.Step();
    for (int i = 1; i <= PINCH_FRAMES && session.Running(); ++i) {
        // The span grows by the same ratio each frame, not the same distance. With a factor of 4
        // it is 150 at the start, 300 at frame 6 and 600 at frame 12. The factor must be positive.
        both(PINCH_SPAN * std::pow(factor, static_cast<float>(i) / PINCH_FRAMES),
             engine::TouchPhase::Moved);
        session.Step();
    }
    if (session.Running()) {
        both(PINCH_SPAN * factor, engine::TouchPhase::Ended);
        session.Step();
    }
}

} // namespace game
