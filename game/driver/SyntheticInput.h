#pragma once

#include "engine/core/Math.h"

namespace game {

class DriverSession;

// Gestures of a driven run, fed through the engine's touch feed a frame at a time as a finger
// on the glass would make them. Positions are screen pixels (origin bottom-left, y up).
class SyntheticInput {
public:
    explicit SyntheticInput(DriverSession& session) : session(session) {}

    // Down, a frame, up, a frame.
    void Tap(engine::Vec2 screen);
    // One finger from `from` to `to` over `seconds`, a move each frame.
    void Drag(engine::Vec2 from, engine::Vec2 to, double seconds);
    // Two fingers about `focus` whose distance is multiplied by `factor` (> 1 zooms in).
    void Pinch(engine::Vec2 focus, float factor);

private:
    DriverSession& session;
};

} // namespace game
