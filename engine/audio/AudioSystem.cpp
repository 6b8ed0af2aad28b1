/*
 * Starts out on a headless device and passes the unscaled frame time to whichever device is
 * installed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

AudioSystem::AudioSystem() : device(std::make_unique<HeadlessAudioDevice>()) {}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Current() {
    return Engine::Current().System<AudioSystem>();
}

void AudioSystem::Update() {
    device->Advance(Engine::Current().Clock().unscaledDeltaTime);
}

// A null device is ignored, so Device() can dereference without a check.
void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> newDevice) {
    if (newDevice) {
        device = std::move(newDevice);
    }
}

} // namespace engine
