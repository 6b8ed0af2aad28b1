#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

#include <memory>

namespace engine {

class AudioClip;

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// Plays a clip on the engine's audio device. Every setter clamps its value to the range named
// beside it and passes it to a sounding voice at once. Disabling or destroying the source stops
// it. isPlaying() is false while paused; isPaused() tells the two apart.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip() const { return audioClip; }
    void SetClip(std::shared_ptr<AudioClip> value); // stops the old clip
    bool loop() const { return looping; }
    void SetLoop(bool value);
    bool mute() const { return muted; }
    void SetMute(bool value);
    float volume() const { return vol; }
    void SetVolume(float value); // 0..1
    int priority() const { return prio; }
    void SetPriority(int value); // 0..256
    float pitch() const { return pit; }
    void SetPitch(float value); // -3..3
    float panStereo() const { return pan; }
    void SetPanStereo(float value); // -1..1
    float spatialBlend() const { return blend; }
    void SetSpatialBlend(float value); // 0..1
    float reverbZoneMix() const { return reverb; }
    void SetReverbZoneMix(float value); // 0..1.1
    float dopplerLevel() const { return doppler; }
    void SetDopplerLevel(float value); // 0..5
    float spread() const { return spreadAngle; }
    void SetSpread(float value); // 0..360
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance() const { return minDist; }
    void SetMinDistance(float value); // >= 0
    float maxDistance() const { return maxDist; }
    void SetMaxDistance(float value); // >= 0.01
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip while sounding or paused.
    double time() const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    AudioDevice* Device() const;
    VoiceParams Params() const;

    std::shared_ptr<AudioClip> audioClip;
    VoiceId voice = 0;
    bool looping = false;
    bool muted = false;
    float vol = 1;
    int prio = 128;
    float pit = 1;
    float pan = 0;
    float blend = 0;
    float reverb = 1;
    float doppler = 1;
    float spreadAngle = 0;
    float minDist = 1;
    float maxDist = 500;
};

} // namespace engine
