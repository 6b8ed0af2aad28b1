#pragma once

#include "engine/device/VibrationDevice.h"

#include <vector>

namespace engine {

// Records the patterns played and whether a looping one is still buzzing.
class HeadlessVibrationDevice : public VibrationDevice {
public:
    bool hasVibrator = true;

    bool HasVibrator() const override { return hasVibrator; }
    void Vibrate(const VibrationPattern& pattern) override;
    void Cancel() override;

    const std::vector<VibrationPattern>& Played() const { return played; }
    bool Buzzing() const { return buzzing; }
    int Cancels() const { return cancels; }
    void Clear() { played.clear(); }

private:
    std::vector<VibrationPattern> played;
    bool buzzing = false;
    int cancels = 0;
};

} // namespace engine
