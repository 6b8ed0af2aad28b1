#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/base/Result.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Sound data loaded into the current engine's audio device; freed with the clip.
class AudioClip {
public:
    static Result<std::shared_ptr<AudioClip>> Load(const std::filesystem::path& path);
    static Result<std::shared_ptr<AudioClip>>
    FromSamples(std::string name, const std::vector<float>& samples, int channels, int frequency);
    // A clip already loaded into `device` (tests and backends).
    static std::shared_ptr<AudioClip> FromInfo(std::string name, const AudioClipInfo& info,
                                               std::weak_ptr<AudioDevice> device);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return clipName; }
    double length() const { return info.lengthSeconds; }
    int channels() const { return info.channels; }
    int frequency() const { return info.frequency; }
    AudioDataHandle handle() const { return info.handle; }

private:
    AudioClip(std::string name, const AudioClipInfo& info, std::weak_ptr<AudioDevice> device);
    std::string clipName;
    AudioClipInfo info;
    std::weak_ptr<AudioDevice> device;
};

} // namespace engine
