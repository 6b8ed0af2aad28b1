/*
 * Ties a clip loaded on an audio device to a shared object that unloads it when the last owner
 * lets go. Load and FromSamples have the current device create the clip and wrap the result
 * through FromInfo, passing on a failure's error text.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

AudioClip::AudioClip(std::string name, const AudioClipInfo& info, std::weak_ptr<AudioDevice> device)
    : clipName(std::move(name)), info(info), device(std::move(device)) {}

AudioClip::~AudioClip() {
    // The device is held weakly, so a clip may outlive it; there is then nothing to unload. A
    // handle of 0 is not unloaded either.
    if (auto d = device.lock(); d && info.handle) {
        d->UnloadClip(info.handle);
    }
}

std::shared_ptr<AudioClip> AudioClip::FromInfo(std::string name, const AudioClipInfo& info,
                                               std::weak_ptr<AudioDevice> device) {
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), info, std::move(device)));
}

Result<std::shared_ptr<AudioClip>> AudioClip::Load(const std::filesystem::path& path) {
    AudioSystem& audio = AudioSystem::Current();
    auto info = audio.Device().LoadClipFile(path);
    if (!info) {
        return Result<std::shared_ptr<AudioClip>>::Fail(info.Error());
    }
    return FromInfo(path.stem().string(), info.Value(), audio.DeviceHandle());
}

Result<std::shared_ptr<AudioClip>> AudioClip::FromSamples(std::string name,
                                                          const std::vector<float>& samples,
                                                          int channels, int frequency) {
    AudioSystem& audio = AudioSystem::Current();
    auto info = audio.Device().LoadClipSamples(name, samples, channels, frequency);
    if (!info) {
        return Result<std::shared_ptr<AudioClip>>::Fail(info.Error());
    }
    // The name is moved only here, since the device call above still needs it.
    return FromInfo(std::move(name), info.Value(), audio.DeviceHandle());
}

} // namespace engine
