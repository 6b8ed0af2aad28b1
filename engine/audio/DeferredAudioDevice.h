#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace engine {

// Sound for an output that is slow to open (a mixer on a desktop sound server takes a tenth of a
// second): the game plays at once on a silent stand-in that keeps each voice's time, while the
// output opens on a thread of its own and loads the clips the game has loaded so far. At the
// first frame after that, every sounding or paused voice moves to the output at the point it has
// reached, with its volume, loop, pitch and pan, and from then on each call goes straight
// through. Clip handles and voice ids stay the same across the move, so clips and sources never
// notice it. An output that cannot be opened leaves the game on the stand-in, in silence.
class DeferredAudioDevice final : public AudioDevice {
public:
    using Opener = std::function<Result<std::unique_ptr<AudioDevice>>()>;

    DeferredAudioDevice() = default;
    // Waits for an open still running, then closes the output.
    ~DeferredAudioDevice() override;
    DeferredAudioDevice(const DeferredAudioDevice&) = delete;
    DeferredAudioDevice& operator=(const DeferredAudioDevice&) = delete;

    // Starts opening the output on a thread; only the first call counts.
    void StartOpening(Opener open);
    bool Opening() const { return worker.joinable(); }
    // Waits for the open to end and hands over now (the next Advance would).
    void FinishOpening();
    // The output once the voices have moved to it; null before, or when it could not be opened.
    AudioDevice* Output() const { return handedOver ? output.get() : nullptr; }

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
    // Advances the stand-in and the output; hands over once the output is open.
    void Advance(double realSeconds) override;

private:
    struct Samples {
        std::string name;
        std::vector<float> data;
        int channels = 0;
        int frequency = 0;
    };
    using Source = std::variant<std::filesystem::path, std::shared_ptr<const Samples>>;
    struct Clip {
        Source source;
        AudioDataHandle standIn = 0;
        AudioDataHandle output = 0; // 0 until loaded into the output
        bool loadTried = false;
        bool unloaded = false; // unloaded by the game while the thread may still hold it
        std::string error;
    };
    struct Voice {
        AudioDataHandle clip = 0;
        VoiceId standIn = 0;
        VoiceId output = 0; // set once the voice sounds on the output
    };

    void OpenAndLoad(Opener open);
    static Result<AudioDataHandle> LoadInto(AudioDevice& device, const Source& source);
    Result<AudioClipInfo> Register(Clip clip, AudioClipInfo info);
    void HandOver();
    bool MoveVoice(Voice& voice);
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    // The device and the id a voice currently sounds on.
    AudioDevice& On(const Voice& v) {
        return v.output ? *output : static_cast<AudioDevice&>(standIn);
    }
    const AudioDevice& On(const Voice& v) const {
        return v.output ? *output : static_cast<const AudioDevice&>(standIn);
    }
    VoiceId Id(const Voice& v) const { return v.output ? v.output : v.standIn; }

    HeadlessAudioDevice standIn;
    std::thread worker;
    bool started = false;
    bool handedOver = false;
    // Shared with the thread until the hand-over: the output, the clips and whether it is done.
    mutable std::mutex mutex;
    std::unique_ptr<AudioDevice> output;
    std::string openError;
    bool workerDone = false;
    std::map<AudioDataHandle, Clip> clips;

    std::map<VoiceId, Voice> voices;
    AudioDataHandle nextClip = 1;
    VoiceId nextVoice = 1;
};

} // namespace engine
