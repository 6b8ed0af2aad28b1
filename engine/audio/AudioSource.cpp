/*
 * Turns a component's playback settings into calls on the current engine's audio device, holding
 * the id of at most one voice. The settings live in the component, so they can change with nothing
 * sounding and are handed over together when Play starts a voice; volume, mute, loop, pitch and
 * pan also go to a voice already held. The id stays set after a clip runs out, so the state
 * queries ask the device instead of judging by the id.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

AudioDevice* AudioSource::Device() const {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->System<AudioSystem>().Device() : nullptr;
}

// Mute is folded into the volume while vol keeps its value: with vol 0.6, muting sends 0 and
// unmuting sends 0.6 again.
VoiceParams AudioSource::Params() const {
    return {muted ? 0.0f : vol, looping, pit, pan};
}

// Setting the same clip again leaves its sound running. Otherwise the voice is stopped while the
// old clip is still held, since releasing the last owner frees the data.
void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    if (value != audioClip) {
        Stop();
        audioClip = std::move(value);
    }
}

void AudioSource::SetLoop(bool value) {
    looping = value;
    if (AudioDevice* d = Device(); d && voice) {
        d->SetLoop(voice, value);
    }
}

void AudioSource::SetMute(bool value) {
    muted = value;
    if (AudioDevice* d = Device(); d && voice) {
        d->SetVolume(voice, Params().volume);
    }
}

void AudioSource::SetVolume(float value) {
    vol = std::clamp(value, 0.0f, 1.0f);
    if (AudioDevice* d = Device(); d && voice) {
        d->SetVolume(voice, Params().volume);
    }
}

void AudioSource::SetPriority(int value) {
    prio = std::clamp(value, 0, 256);
}

void AudioSource::SetPitch(float value) {
    pit = std::clamp(value, -3.0f, 3.0f);
    if (AudioDevice* d = Device(); d && voice) {
        d->SetPitch(voice, pit);
    }
}

void AudioSource::SetPanStereo(float value) {
    pan = std::clamp(value, -1.0f, 1.0f);
    if (AudioDevice* d = Device(); d && voice) {
        d->SetStereoPan(voice, pan);
    }
}

void AudioSource::SetSpatialBlend(float value) {
    blend = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::SetReverbZoneMix(float value) {
    reverb = std::clamp(value, 0.0f, 1.1f);
}

void AudioSource::SetDopplerLevel(float value) {
    doppler = std::clamp(value, 0.0f, 5.0f);
}

void AudioSource::SetSpread(float value) {
    spreadAngle = std::clamp(value, 0.0f, 360.0f);
}

void AudioSource::SetMinDistance(float value) {
    minDist = std::max(value, 0.0f);
}

void AudioSource::SetMaxDistance(float value) {
    maxDist = std::max(value, 0.01f);
}

// Starts a fresh voice each time, so calling it on a paused source restarts the clip instead of
// resuming it.
void AudioSource::Play() {
    AudioDevice* d = Device();
    if (!d) {
        return;
    }
    if (voice) {
        d->Stop(voice);
        voice = 0;
    }
    if (audioClip) {
        voice = d->Play(audioClip->handle(), Params());
    }
}

void AudioSource::Stop() {
    if (AudioDevice* d = Device(); d && voice) {
        d->Stop(voice);
    }
    // Cleared even without an engine, so an old id is not sent to a later engine's device.
    voice = 0;
}

void AudioSource::Pause() {
    if (AudioDevice* d = Device(); d && voice) {
        d->Pause(voice);
    }
}

void AudioSource::UnPause() {
    if (AudioDevice* d = Device(); d && voice) {
        d->Resume(voice);
    }
}

bool AudioSource::isPlaying() const {
    AudioDevice* d = Device();
    return d && voice && d->State(voice) == VoiceState::Playing;
}

bool AudioSource::isPaused() const {
    AudioDevice* d = Device();
    return d && voice && d->State(voice) == VoiceState::Paused;
}

double AudioSource::time() const {
    AudioDevice* d = Device();
    return d && voice ? d->PlaybackTime(voice) : 0;
}

void AudioSource::Awake() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

} // namespace engine
