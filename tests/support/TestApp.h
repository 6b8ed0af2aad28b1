#pragma once

#include "engine/core/Engine.h"

#include <chrono>
#include <thread>

namespace testsupport {

// An engine stepped by exact amounts, current for the life of the test.
class TestApp {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    engine::Engine& engine() { return eng; }
    void Step(double seconds = FRAME) { eng.Step(seconds); }
    // Steps whole frames of `frame` seconds.
    void StepFrames(int frames, double frame = FRAME) {
        for (int i = 0; i < frames; ++i) {
            eng.Step(frame);
        }
    }
    // Steps frames of `frame` seconds until `seconds` have passed (the last may be shorter).
    void Advance(double seconds, double frame = FRAME) {
        while (seconds > 1e-12) {
            double step = seconds < frame ? seconds : frame;
            eng.Step(step);
            seconds -= step;
        }
    }

    // Steps frames until `done()` holds; false if it still does not after `maxFrames`.
    template <class Pred> bool StepUntil(Pred done, int maxFrames = 600, double frame = FRAME) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            eng.Step(frame);
        }
        return done();
    }

    // Like StepUntil, sleeping a millisecond between frames, for work done on worker threads
    // (frames are stepped far faster than a picture decodes).
    template <class Pred> bool StepUntilWorkersDone(Pred done, int maxMilliseconds = 5000) {
        for (int i = 0; i < maxMilliseconds && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            eng.Step(FRAME);
        }
        return done();
    }

private:
    engine::Engine eng;
};

} // namespace testsupport
