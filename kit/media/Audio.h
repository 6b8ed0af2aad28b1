#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tracked.h"

#include <cstdint>
#include <memory>

namespace engine {
class AudioClip;
}

namespace kit {

// One play of a clip through the sound manager: a unique id, its channel, its fade state and,
// while it sounds, one engine audio source on its holder object. The manager updates it each
// frame and retires it to its pool once it has finished. Property setters clamp and pass the
// value to the source at once.
class Audio {
public:
    enum class AudioType { Music = 0, Sound = 1, UISound = 2 };

    Audio(AudioType type, std::shared_ptr<engine::AudioClip> clip, bool loop, bool persist,
          float volume, float fadeInSeconds, float fadeOutSeconds,
          engine::GameObject* sourceObject);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    const int AudioID;
    const AudioType Type;
    bool IsPlaying = false;
    bool Paused = false;
    bool Stopping = false;
    bool Activated = false;
    bool Pooled = false;
    float Volume = 0;
    engine::Ref<engine::AudioSource> AudioSource;
    bool Persist;
    float FadeInSeconds;
    float FadeOutSeconds;

    const std::shared_ptr<engine::AudioClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<engine::AudioClip> value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    bool Mute() const { return mute; }
    void SetMute(bool value);
    int Priority() const { return priority; }
    void SetPriority(int value);
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    float StereoPan() const { return stereoPan; }
    void SetStereoPan(float value);
    float SpatialBlend() const { return spatialBlend; }
    void SetSpatialBlend(float value);
    float ReverbZoneMix() const { return reverbZoneMix; }
    void SetReverbZoneMix(float value);
    float DopplerLevel() const { return dopplerLevel; }
    void SetDopplerLevel(float value);
    float Spread() const { return spread; }
    void SetSpread(float value);
    engine::AudioRolloffMode RolloffMode() const { return rolloffMode; }
    void SetRolloffMode(engine::AudioRolloffMode value);
    float Max3DDistance() const { return max3DDistance; }
    void SetMax3DDistance(float value);
    float Min3DDistance() const { return min3DDistance; }
    void SetMin3DDistance(float value);
    void Set3DDistances(float min, float max);

    float TargetVolume() const { return targetVolume; }

    void Play();
    void Play(float volume);
    // Fades out over FadeOutSeconds; the source stops when the fade reaches 0.
    void Stop();
    void Pause();
    void UnPause();
    void Resume() { UnPause(); }
    // Fades to `volume` (0..1) over `fadeSeconds` this once, from `startVolume` if given.
    void SetVolume(float volume, float fadeSeconds);
    void SetVolume(float volume, float fadeSeconds, float startVolume);

    // One frame: the fade in real seconds, then the source's volume as the fade volume times
    // the channel's and the global volume. `focused`: whether the app has focus, the only time
    // the source's playing state is read back.
    void Update(double realSeconds, float channelVolume, float globalVolume, bool focused);
    // Removes the source (retirement, scene load).
    void DestroySource();

    static inline int audioCounter = 0;

private:
    void CreateSource();

    std::shared_ptr<engine::AudioClip> clip;
    bool loop;
    bool mute = false;
    int priority = 128;
    float pitch = 1;
    float stereoPan = 0;
    float spatialBlend;
    float reverbZoneMix = 1;
    float dopplerLevel = 1;
    float spread = 0;
    engine::AudioRolloffMode rolloffMode = engine::AudioRolloffMode::Logarithmic;
    float max3DDistance = 500;
    float min3DDistance = 1;
    float targetVolume;
    float initTargetVolume;
    float tempFadeSeconds = -1;
    double fadeInterpolater = 0; // elapsed seconds are doubles, so a fade lands on its end
    float onFadeStartVolume = 0;
    engine::Ref<engine::GameObject> sourceObject;
};

} // namespace kit
