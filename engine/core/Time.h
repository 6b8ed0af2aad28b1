#pragma once

#include <cstdint>

namespace engine {

// The frame clock. Scaled values stand still at time scale 0; unscaled ones do not.
struct TimeState {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double timeScale = 1;
    // A longer step (the window was hidden, a debugger stopped) is clamped to this.
    double maximumDeltaTime = 1.0 / 3.0;
    std::int64_t frameCount = 0;
};

// Static reading of the current engine's frame clock, as game code expects it.
class Time {
public:
    static double deltaTime();
    static double unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static double timeScale();
    static void SetTimeScale(double value);
    static std::int64_t frameCount();
};

} // namespace engine
