#pragma once

#include <string>
#include <vector>

namespace engine {

// A vibration to play: alternating off and on durations in milliseconds (the first is a delay),
// looping from index `repeat` until cancelled when repeat >= 0. `strength` 0..1 scales how hard
// the motor runs (a phone's default amplitude is 1).
struct VibrationPattern {
    std::vector<int> timings;
    int repeat = -1;
    float strength = 1;
    std::string name; // what asked for it, for logs and tests ("pop", "haptic selection")

    int OnMilliseconds() const;
};

// What the backend can shake. The desktop's is a game controller's rumble; the headless one
// records every pattern so tests see what the game asked for.
class VibrationDevice {
public:
    virtual ~VibrationDevice() = default;
    virtual bool HasVibrator() const = 0;
    virtual void Vibrate(const VibrationPattern& pattern) = 0;
    virtual void Cancel() = 0;
    // Once a frame with the real frame time, for looping patterns.
    virtual void Advance(double realSeconds) { (void)realSeconds; }
};

} // namespace engine
