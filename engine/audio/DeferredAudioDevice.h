#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"

#include <condition_variable>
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
// second) and slow to load (a tune decodes in tens of milliseconds): the game plays at once on a
// silent stand-in that keeps each voice's time, while the output opens on a thread of its own
// and loads the clips there. Once a clip has reached the output, each of its sounding or paused
// voices moves over at the point it has reached, with its volume, loop, pitch and pan, and from
// then on its calls go straight through. Clip handles and voice ids stay the same across the
// move, so clips and sources never notice it. An output that cannot load on another thread gets
// the clips known at its open there, and later ones on the game's thread. An output that cannot
// be opened leaves the game on the stand-in, in silence.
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
    // Opening started and the game is not yet on the output (or told that there is none).
    bool Opening() const { return started && !handedOver; }
    // Waits for the open to end and hands over now (the next Advance would).
    void FinishOpening();
    // The output once the game is on it; null before, or when it could not be opened.
    AudioDevice* Output() const { return handedOver ? output.get() : nullptr; }
    // Clips still loading into the output (tests wait for none).
    int ClipsLoading() const;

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
        bool loadTried = false;     // taken by a loader
        bool loading = false;       // in the thread's hands now
        bool adopted = false;       // its voices play on the output
        bool unloaded = false;      // unloaded by the game while the output may hold it
        std::string error;
    };
    struct Voice {
        AudioDataHandle clip = 0;
        VoiceId standIn = 0;
        VoiceId output = 0; // set once the voice sounds on the output
    };

    void Work(Opener open);
    static Result<AudioDataHandle> LoadInto(AudioDevice& device, const Source& source);
    Result<AudioClipInfo> Register(Clip clip, AudioClipInfo info);
    void HandOver();
    // Moves the voices of clips that have reached the output; returns how many moved.
    int AdoptLoaded();
    bool MoveVoice(Voice& voice, const Clip& clip);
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
    bool outputLoadsAnywhere = false; // read by the game once opened is set
    // Shared with the thread: the output until the hand-over, the clips, and its progress.
    mutable std::mutex mutex;
    std::condition_variable wake;   // new clips to load, or stop
    std::condition_variable opened; // the open has ended
    std::unique_ptr<AudioDevice> output;
    std::string openError;
    bool openEnded = false; // the game may take the output (or learn that there is none)
    bool stopping = false;
    int loadedSinceAdopt = 0;
    std::map<AudioDataHandle, Clip> clips;

    std::map<VoiceId, Voice> voices;
    AudioDataHandle nextClip = 1;
    VoiceId nextVoice = 1;
};

} // namespace engine
