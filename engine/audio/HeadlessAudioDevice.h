#pragma once

#include "engine/audio/AudioDevice.h"

#include <map>
#include <string>

namespace engine {

// A silent device whose voices advance by the time the engine passes to Advance, so tests and
// headless runs see clips start, loop and end exactly on the clock. Clip files are read for
// their length only (RIFF WAVE headers, or the last page of an Ogg Vorbis file).
class HeadlessAudioDevice : public AudioDevice {
public:
    Result<AudioClipInfo> LoadClipFile(const std::filesystem::path& path) override;
    Result<AudioClipInfo> LoadClipSamples(const std::string& name,
                                          const std::vector<float>& samples, int channels,
                                          int frequency) override;
    // A clip of a given length with no data, for tests.
    AudioClipInfo AddSilentClip(double lengthSeconds);
    void UnloadClip(AudioDataHandle handle) override;

    VoiceId Play(AudioDataHandle handle, const VoiceParams& params,
                 double startSeconds = 0) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetStereoPan(VoiceId voice, float pan) override;
    VoiceState State(VoiceId voice) const override;
    double PlaybackTime(VoiceId voice) const override;
    void Advance(double realSeconds) override;

    // For tests: the parameters a voice currently has.
    const VoiceParams* Params(VoiceId voice) const;
    int VoiceCount() const { return static_cast<int>(voices.size()); }

private:
    struct Voice {
        AudioDataHandle clip;
        VoiceParams params;
        double position;
        bool paused = false;
    };
    AudioClipInfo AddClip(double lengthSeconds, int channels, int frequency);

    std::map<AudioDataHandle, AudioClipInfo> clips;
    std::map<VoiceId, Voice> voices; // finished voices are erased
    AudioDataHandle nextClip = 1;
    VoiceId nextVoice = 1;
};

} // namespace engine
