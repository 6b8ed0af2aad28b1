/*
 * Measures the time between frames with Tick and paces the loop with WaitForNextFrame; each keeps
 * its own stored time, negative until first used.
 */
#include "platform/sdl/SdlFrameClock.h"

#include <cmath>

namespace engine {

SdlFrameClock::SdlFrameClock(double framesPerSecond)
    : period(1.0 / (framesPerSecond > 0 ? framesPerSecond : 60)),
      frequency(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double SdlFrameClock::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

double SdlFrameClock::Tick() {
    double now = Now();
    double step = last < 0 ? 0 : now - last;
    last = now;
    return step;
}

void SdlFrameClock::WaitForNextFrame() {
    double now = Now();
    deadline = deadline < 0 ? now + period : deadline + period;
    if (deadline < now - period) {
        deadline = now + period; // a stall: start a new grid
    }
    double remaining = deadline - now;
    if (remaining > 0) {
        // Rounded down so that the requested sleep does not overshoot the deadline: 16.67 ms
        // becomes 16.
        SDL_Delay(static_cast<Uint32>(std::floor(remaining * 1000)));
    }
}

} // namespace engine
