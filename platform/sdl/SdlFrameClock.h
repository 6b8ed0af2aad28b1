#pragma once

#include <SDL.h>

namespace engine {

// The frame clock of the window: frame lengths from SDL's monotonic performance counter, and a
// wait that sleeps (never spins) until the next frame of the target rate is due. Deadlines are
// kept on a fixed grid so the millisecond rounding of SDL_Delay averages out; after a stall the
// grid restarts at the present instead of rushing to catch up.
class SdlFrameClock {
public:
    explicit SdlFrameClock(double framesPerSecond = 60);

    // Seconds since the previous Tick (0 on the first).
    double Tick();
    void WaitForNextFrame();
    double Period() const { return period; }

private:
    double Now() const;

    double period;
    double frequency;
    double last = -1;
    double deadline = -1;
};

} // namespace engine
