/*
 * Routes vibration to a replaceable device that is never null, starting with a headless recorder,
 * and advances it each update by unscaled time.
 */
#include "engine/device/Vibration.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/device/HeadlessVibrationDevice.h"

namespace engine {

// Sums the odd entries, which are the on times: 0, 100, 50, 200 gives 300.
int VibrationPattern::OnMilliseconds() const {
    int on = 0;
    for (std::size_t i = 1; i < timings.size(); i += 2) {
        on += timings[i];
    }
    return on;
}

void HeadlessVibrationDevice::Vibrate(const VibrationPattern& pattern) {
    played.push_back(pattern);
    buzzing = pattern.repeat >= 0;
}

void HeadlessVibrationDevice::Cancel() {
    buzzing = false;
    ++cancels;
}

Vibration::Vibration() : device(std::make_unique<HeadlessVibrationDevice>()) {}

Vibration& Vibration::Current() {
    return Engine::Current().System<Vibration>();
}

void Vibration::Update() {
    device->Advance(Time::unscaledDeltaTime());
}

void Vibration::SetDevice(std::unique_ptr<VibrationDevice> value) {
    if (value) {
        // Stops a looping pattern before its device is destroyed.
        device->Cancel();
        device = std::move(value);
    }
}

} // namespace engine
