/*
 * Builds timing patterns and hands them to the engine's current vibration device, looked up afresh
 * on each call. Patterns start with an off time, 0 here for an immediate start.
 */
#include "kit/media/KitVibration.h"

#include "engine/core/Engine.h"
#include "engine/device/Vibration.h"

#include <string>

namespace kit {
namespace {

bool initialized = false;

void Play(std::vector<int> timings, int repeat, const char* name) {
    engine::VibrationPattern p;
    p.timings = std::move(timings);
    p.repeat = repeat;
    p.name = name;
    engine::Vibration::Current().Device().Vibrate(p);
}

} // namespace

void KitVibration::Init() {
    // Only sets the flag; the vibrate calls do not check it.
    initialized = true;
}

bool KitVibration::Initialized() {
    return initialized;
}

void KitVibration::VibratePop() {
    Play({0, POP_MS}, -1, "pop");
}

void KitVibration::VibratePeek() {
    Play({0, PEEK_MS}, -1, "peek");
}

void KitVibration::VibrateNope() {
    // Off 0, on 10, off 5, then again from index 0: 10 ms of buzz in every 15.
    Play({0, 10, 5}, 0, "nope");
}

void KitVibration::VibrateAndroid(int milliseconds) {
    Play({0, milliseconds}, -1, "one-shot");
}

// Pattern and repeat index go on unchecked, so the caller must keep the index inside the pattern
// or pass -1.
void KitVibration::VibrateAndroid(const std::vector<int>& pattern, int repeat) {
    Play(pattern, repeat, "waveform");
}

void KitVibration::CancelAndroid() {
    engine::Vibration::Current().Device().Cancel();
}

bool KitVibration::HasVibrator() {
    return engine::Vibration::Current().Device().HasVibrator();
}

void KitVibration::Vibrate() {
    Play({0, DEFAULT_MS}, -1, "default");
}

} // namespace kit
