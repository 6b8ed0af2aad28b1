#pragma once

#include "engine/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

using AudioDataHandle = std::uint64_t; // 0 = none
using VoiceId = std::uint64_t;         // 0 = none

struct AudioClipInfo {
    AudioDataHandle handle = 0;
    double lengthSeconds = 0;
    int channels = 0;
    int frequency = 0;
};

enum class VoiceState { Stopped, Playing, Paused };

// What a voice starts with; each value can be changed while it sounds.
struct VoiceParams {
    float volume = 1; // 0..1, mute already applied by the caller
    bool loop = false;
    float pitch = 1;     // playback speed; -3..3, negative plays backwards where supported
    float stereoPan = 0; // -1 left .. 1 right
};

// The backend's sound output. Clip data is loaded once and played on any number of voices; a
// voice ends by itself when a non-looping clip runs out (its state reads Stopped after that).
// The engine calls Advance once per frame with the real frame time; a device that plays in
// real time may ignore it, the headless one uses it as its clock.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Whether the two loads below may run on any thread while the game's thread plays (a device
    // that decodes sound files says so, and is fed from a worker).
    virtual bool LoadsOnAnyThread() const { return false; }
    virtual Result<AudioClipInfo> LoadClipFile(const std::filesystem::path& path) = 0;
    // Interleaved float samples in -1..1.
    virtual Result<AudioClipInfo> LoadClipSamples(const std::string& name,
                                                  const std::vector<float>& samples, int channels,
                                                  int frequency) = 0;
    // Stops the clip's voices and frees its data.
    virtual void UnloadClip(AudioDataHandle handle) = 0;

    // Starts the clip from `startSeconds`; 0 when it cannot play (unknown or unloaded clip).
    virtual VoiceId Play(AudioDataHandle handle, const VoiceParams& params,
                         double startSeconds = 0) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetStereoPan(VoiceId voice, float pan) = 0;
    // Stopped for an unknown or finished voice. Paused is not Playing.
    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip; 0 for an unknown voice.
    virtual double PlaybackTime(VoiceId voice) const = 0;

    virtual void Advance(double realSeconds) { (void)realSeconds; }
};

} // namespace engine
