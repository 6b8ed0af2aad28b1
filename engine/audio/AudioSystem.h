#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/EngineSystem.h"

#include <memory>

namespace engine {

// Owns the engine's sound output and advances it once per frame with the real frame time (sound
// keeps playing while the time scale is 0). The backend installs its device at start-up, before
// any clip is loaded; until then a headless device is used.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    static AudioSystem& Current();

    int Order() const override { return 100; }
    void Update() override;

    // Clips loaded on the previous device become unplayable: install the device first.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() { return *device; }
    // Clips hold this so they can free their data while the device lives, and never after.
    std::weak_ptr<AudioDevice> DeviceHandle() const { return device; }

private:
    std::shared_ptr<AudioDevice> device;
};

} // namespace engine
