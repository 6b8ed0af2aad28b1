#pragma once

#include "engine/device/VibrationDevice.h"

typedef struct _SDL_GameController SDL_GameController;

namespace engine {

// Vibration on a desktop: the rumble of the first connected game controller (looked for from
// the first second of the run and again every second, so one plugged in later is used). Without
// one, each pattern is only logged. A looping pattern rumbles at its duty cycle until cancelled.
class SdlRumbleDevice final : public VibrationDevice {
public:
    // Gamepad motors need this long to be felt at all; shorter taps are lengthened to it.
    static constexpr int MIN_RUMBLE_MS = 40;
    static constexpr double RESCAN_SECONDS = 1;

    SdlRumbleDevice();
    ~SdlRumbleDevice() override;
    SdlRumbleDevice(const SdlRumbleDevice&) = delete;
    SdlRumbleDevice& operator=(const SdlRumbleDevice&) = delete;

    bool HasVibrator() const override;
    void Vibrate(const VibrationPattern& pattern) override;
    void Cancel() override;
    void Advance(double realSeconds) override;

private:
    void Scan();
    bool Rumble(float strength, int milliseconds);

    bool triedSubsystem = false;
    bool subsystem = false;
    SDL_GameController* controller = nullptr;
    double sinceScan = 0;
    bool looping = false;
    float loopStrength = 0;
    double sinceLoopRefresh = 0;
};

} // namespace engine
