#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/device/VibrationDevice.h"

#include <memory>

namespace engine {

// The engine's vibration output. The backend installs its device at start-up; until then (and
// in tests) a headless device records the patterns.
class Vibration : public EngineSystem {
public:
    Vibration();
    static Vibration& Current();

    void Update() override;
    void SetDevice(std::unique_ptr<VibrationDevice> device);
    VibrationDevice& Device() { return *device; }

private:
    std::unique_ptr<VibrationDevice> device;
};

} // namespace engine
