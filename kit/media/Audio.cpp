/*
 * Holds the settings and fade state of one sound and drives an engine source that is created on
 * first play. Settings live in this object and are copied to the source when there is one, so they
 * can be set before it exists and outlast it. Play, Stop and SetVolume set a fade goal; Update
 * moves the volume towards it and finishes a stop. Update therefore has to be called regularly
 * with the elapsed real time, along with the channel and global volumes.
 */
#include "kit/media/Audio.h"

#include "kit/media/KitSound.h"

#include <algorithm>

namespace kit {

Audio::Audio(AudioType type, std::shared_ptr<engine::AudioClip> clip, bool loop, bool persist,
             float volume, float fadeInSeconds, float fadeOutSeconds,
             engine::GameObject* sourceObject)
    : AudioID(audioCounter++), Type(type), Persist(persist), FadeInSeconds(fadeInSeconds),
      FadeOutSeconds(fadeOutSeconds), clip(std::move(clip)), loop(loop), targetVolume(volume),
      initTargetVolume(volume) {
    engine::GameObject* manager = KitSound::HolderObject();
    // A source elsewhere than the manager's own object is a sound placed in the world.
    spatialBlend = sourceObject && sourceObject != manager ? 1.0f : 0.0f;
    // Without an object of its own the sound plays from the manager's holder.
    this->sourceObject = sourceObject ? sourceObject : manager;
}

// The source is not destroyed here: the manager removes it when it retires or drops the audio,
// and otherwise it goes with its object.
Audio::~Audio() = default;

void Audio::SetClip(std::shared_ptr<engine::AudioClip> value) {
    clip = std::move(value);
    if (AudioSource) {
        AudioSource->SetClip(clip);
    }
}

// Generates a setter that stores the value and forwards it if a source exists. The forwarded call
// names the member, not the argument, so the source gets the limited value: SetPitch(5) stores and
// sends 3.
#define KIT_AUDIO_SETTER(Name, field, Type, expr, sourceCall)                                      \
    void Audio::Name(Type value) {                                                                 \
        field = (expr);                                                                            \
        if (AudioSource) {                                                                         \
            AudioSource->sourceCall;                                                               \
        }                                                                                          \
    }

KIT_AUDIO_SETTER(SetLoop, loop, bool, value, SetLoop(loop))
KIT_AUDIO_SETTER(SetMute, mute, bool, value, SetMute(mute))
KIT_AUDIO_SETTER(SetPriority, priority, int, std::clamp(value, 0, 256), SetPriority(priority))
KIT_AUDIO_SETTER(SetPitch, pitch, float, std::clamp(value, -3.0f, 3.0f), SetPitch(pitch))
KIT_AUDIO_SETTER(SetStereoPan, stereoPan, float, std::clamp(value, -1.0f, 1.0f),
                 SetPanStereo(stereoPan))
KIT_AUDIO_SETTER(SetSpatialBlend, spatialBlend, float, std::clamp(value, 0.0f, 1.0f),
                 SetSpatialBlend(spatialBlend))
KIT_AUDIO_SETTER(SetReverbZoneMix, reverbZoneMix, float, std::clamp(value, 0.0f, 1.1f),
                 SetReverbZoneMix(reverbZoneMix))
KIT_AUDIO_SETTER(SetDopplerLevel, dopplerLevel, float, std::clamp(value, 0.0f, 5.0f),
                 SetDopplerLevel(dopplerLevel))
KIT_AUDIO_SETTER(SetSpread, spread, float, std::clamp(value, 0.0f, 360.0f), SetSpread(spread))
KIT_AUDIO_SETTER(SetRolloffMode, rolloffMode, engine::AudioRolloffMode, value,
                 rolloffMode = rolloffMode)
KIT_AUDIO_SETTER(SetMax3DDistance, max3DDistance, float, std::max(value, 0.01f),
                 SetMaxDistance(max3DDistance))
KIT_AUDIO_SETTER(SetMin3DDistance, min3DDistance, float, std::max(value, 0.0f),
                 SetMinDistance(min3DDistance))

#undef KIT_AUDIO_SETTER

void Audio::Set3DDistances(float min, float max) {
    SetMin3DDistance(min);
    SetMax3DDistance(max);
}

// Adds a source and copies the stored settings to it. A setting added to the class must be copied
// here too, or it would be lost when it is set before the first play.
void Audio::CreateSource() {
    if (!sourceObject) {
        return;
    }
    auto& source = sourceObject->AddComponent<engine::AudioSource>();
    source.SetClip(clip);
    source.SetLoop(loop);
    source.SetMute(mute);
    source.SetVolume(Volume);
    source.SetPriority(priority);
    source.SetPitch(pitch);
    source.SetPanStereo(stereoPan);
    source.SetSpatialBlend(spatialBlend);
    source.SetReverbZoneMix(reverbZoneMix);
    source.SetDopplerLevel(dopplerLevel);
    source.SetSpread(spread);
    source.rolloffMode = rolloffMode;
    source.SetMaxDistance(max3DDistance);
    source.SetMinDistance(min3DDistance);
    AudioSource = &source;
}

void Audio::DestroySource() {
    if (AudioSource) {
        // Removed at once rather than later, so no old source remains beside one that a following
        // Play creates.
        engine::GameObject::DestroyImmediate(AudioSource.Get());
    }
    AudioSource.Reset();
}

void Audio::Play() {
    Play(initTargetVolume);
}

void Audio::Play(float volume) {
    // A pooled audio has to be taken back by the manager before it plays; if that fails, nothing
    // is started.
    if (Pooled) {
        Pooled = false;
        if (!KitSound::RestoreAudioFromPool(Type, AudioID)) {
            return;
        }
    }
    if (!AudioSource) {
        CreateSource();
    }
    if (!AudioSource) {
        return; // its holder object is gone
    }
    AudioSource->Play();
    IsPlaying = true;
    // Played again after a stop: it is no longer on its way out, so a later fade to 0 (a
    // ducked tune) does not end it.
    Stopping = false;
    // The fade starts from the present volume, so playing again in the middle of a fade-out rises
    // from there without a jump.
    fadeInterpolater = 0;
    onFadeStartVolume = Volume;
    targetVolume = volume;
}

// Starts a fade to 0 and leaves the source running. Update stops it once the volume is 0, which at
// a volume already at 0 is the next call.
void Audio::Stop() {
    fadeInterpolater = 0;
    onFadeStartVolume = Volume;
    targetVolume = 0;
    Stopping = true;
}

void Audio::Pause() {
    if (AudioSource) {
        AudioSource->Pause();
    }
    Paused = true;
}

void Audio::UnPause() {
    if (AudioSource) {
        AudioSource->UnPause();
    }
    Paused = false;
}

void Audio::SetVolume(float volume, float fadeSeconds) {
    SetVolume(volume, fadeSeconds, Volume);
}

// Sets a new goal, limited to 0 to 1, and a fade length for this change; a length of -1 means the
// audio's own fade times. The volume itself changes in the next Update.
void Audio::SetVolume(float volume, float fadeSeconds, float startVolume) {
    targetVolume = std::clamp(volume, 0.0f, 1.0f);
    fadeInterpolater = 0;
    onFadeStartVolume = startVolume;
    tempFadeSeconds = fadeSeconds;
}

void Audio::Update(double realSeconds, float channelVolume, float globalVolume, bool focused) {
    if (!AudioSource) {
        return;
    }
    Activated = true;
    if (Volume != targetVolume) {
        fadeInterpolater += realSeconds;
        // A length given to SetVolume wins; otherwise the direction decides between the fade-out
        // and fade-in time.
        float length = tempFadeSeconds != -1   ? tempFadeSeconds
                       : Volume > targetVolume ? FadeOutSeconds
                                               : FadeInSeconds;
        // A length of 0 or less jumps straight to the goal and avoids a division by zero.
        auto t =
            static_cast<float>(length > 0 ? std::clamp(fadeInterpolater / length, 0.0, 1.0) : 1.0);
        // From 1 towards 0.2 with a length of 2, half a second gives t = 0.25 and a volume of 0.8.
        Volume = onFadeStartVolume + (targetVolume - onFadeStartVolume) * t;
    } else if (tempFadeSeconds != -1) {
        // The goal was reached in an earlier call, so the one-time length is dropped and later
        // fades use the audio's own times.
        tempFadeSeconds = -1;
    }
    // Channel and global volume go to the source but not into Volume, so changing them does not
    // disturb a fade: 0.5 with 0.8 and 0.5 plays at 0.2.
    AudioSource->SetVolume(Volume * channelVolume * globalVolume);
    // The test for exactly 0 works because a finished fade to 0 computes the start volume minus
    // itself. A fade to 0 without Stop keeps the source playing silently.
    if (Volume == 0 && Stopping) {
        AudioSource->Stop();
        Stopping = false;
        IsPlaying = false;
        Paused = false;
    }
    // Notices a clip that ended by itself. Without focus the source's state is ignored, so a sound
    // halted in the background does not count as finished.
    if (focused && AudioSource->isPlaying() != IsPlaying) {
        IsPlaying = AudioSource->isPlaying();
    }
}

} // namespace kit
