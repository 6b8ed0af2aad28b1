#pragma once

#include "engine/core/Engine.h"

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

private:
    engine::Engine eng;
};

} // namespace testsupport
