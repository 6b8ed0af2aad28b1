#pragma once

#include "engine/audio/AudioDevice.h"

#include <SDL_mixer.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Sound through SDL_mixer: one mixer channel per playing voice (more channels are allocated when
// all are busy). SDL_mixer cannot change a channel's speed, so pitch is kept but not heard.
// Opening may run on a thread of its own while nothing else uses the mixer, and clips may be
// loaded (decoded) on any thread; everything else belongs to the game's thread.
class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int FREQUENCY = 44100;
    static constexpr int START_CHANNELS = 32;
    // A voice started part-way through its clip fades in over this long.
    static constexpr int PART_WAY_RAMP_MS = 5;

    // Fails (with the reason) when the machine has no sound output SDL can open.
    static Result<std::unique_ptr<SdlAudioDevice>> Open();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // The SDL audio driver in use.
    const std::string& DriverName() const { return driver; }
    // The output device went away while the game ran: every voice stops and later plays are
    // refused, and the game goes on silent.
    void OnDeviceLost();
    bool DeviceLost() const { return lost; }

    bool LoadsOnAnyThread() const override { return true; }
    Result<AudioClipInfo> LoadClipFile(const std::filesystem::path& path) override;
    Result<AudioClipInfo> LoadClipSamples(const std::string& name,
                                          const std::vector<float>& samples, int channels,
                                          int frequency) override;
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
    // Ends finished voices and restarts those that must loop again.
    void Advance(double realSeconds) override;

private:
    struct Clip {
        Mix_Chunk* chunk = nullptr;
        std::vector<Uint8> samples; // owned data of a chunk made from samples
        double length = 0;
    };
    struct Voice {
        AudioDataHandle clip = 0;
        Mix_Chunk* chunk = nullptr; // the clip's, valid while the voice lives
        double length = 0;
        int channel = -1;
        VoiceParams params;
        Uint64 startTicks = 0;        // when playback last (re)started, in performance counts
        double startOffset = 0;       // clip seconds at startTicks
        double pausedAt = -1;         // clip seconds when paused, -1 while not paused
        Mix_Chunk* partial = nullptr; // the clip from startSeconds, freed when done
        std::shared_ptr<std::vector<Uint8>> partialData; // its samples, ramped in
    };

    SdlAudioDevice() = default;
    // Scales the first `frames` sample frames of 16-bit audio from silence up to full.
    static void RampIn(std::vector<Uint8>& bytes, Uint16 format, int channels, int frames);
    bool OpenMixer(std::string& error);
    AudioClipInfo AddClip(Clip clip);
    int StartChannel(Mix_Chunk* chunk, int loops);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    bool Owns(const Voice& v, VoiceId id) const;
    void EndVoice(std::map<VoiceId, Voice>::iterator it);
    double Elapsed(const Voice& v) const;
    void ApplyPan(const Voice& v);

    std::string driver;
    int frequency = FREQUENCY;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    int bytesPerFrame = 4;
    bool lost = false;
    bool pitchWarned = false;
    std::mutex clipsMutex; // guards clips and nextClip, which loads on other threads touch
    std::map<AudioDataHandle, Clip> clips;
    std::map<VoiceId, Voice> voices;
    std::vector<VoiceId> channelOwner;
    AudioDataHandle nextClip = 1;
    VoiceId nextVoice = 1;
};

} // namespace engine
