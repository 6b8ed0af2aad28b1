/*
 * Joins the stored switches to the sound manager and to vibration. The music and sound switches
 * act when they are set, as global volumes, whereas the vibration switch is read at each request
 * to vibrate. Loading the preferences alone changes no volume, so ApplyStored has to run before a
 * stored mute takes effect.
 */
#include "kit/data/KitSetting.h"

#include "kit/media/KitSound.h"
#include "kit/media/KitVibration.h"

namespace kit {
namespace {

float VolumeOf(bool on) {
    return on ? 1.0f : 0.0f;
}

} // namespace

KitOrientation KitSetting::Orientation() {
    return orientation.Get();
}

void KitSetting::SetOrientation(KitOrientation value) {
    orientation.Set(value);
}

bool KitSetting::CanPlayMusic() {
    return playMusic.Get();
}

void KitSetting::SetCanPlayMusic(bool value) {
    playMusic.Set(value);
    KitSound::SetGlobalMusicVolume(VolumeOf(value));
}

bool KitSetting::CanPlaySound() {
    return playSound.Get();
}

void KitSetting::SetCanPlaySound(bool value) {
    playSound.Set(value);
    // Effects and UI sounds have separate global volumes; setting just one would leave the other
    // kind unchanged.
    KitSound::SetGlobalSoundsVolume(VolumeOf(value));
    KitSound::SetGlobalUISoundsVolume(VolumeOf(value));
}

bool KitSetting::CanVibrate() {
    return vibrate.Get();
}

void KitSetting::SetCanVibrate(bool value) {
    // Only stores the flag: a loop already buzzing goes on until StopLoopVibrate.
    vibrate.Set(value);
}

int KitSetting::PlayMusic(std::shared_ptr<engine::AudioClip> clip, float volume, bool loop) {
    return KitSound::PlayMusic(std::move(clip), volume, loop, false);
}

int KitSetting::PlayUISfx(std::shared_ptr<engine::AudioClip> clip, float volume) {
    return KitSound::PlayUISound(std::move(clip), volume);
}

int KitSetting::PlaySfx(std::shared_ptr<engine::AudioClip> clip, float volume) {
    return KitSound::PlaySound(std::move(clip), volume);
}

void KitSetting::PauseSfx(int soundId) {
    // An id for which the sound manager returns no audio is ignored.
    if (auto audio = KitSound::GetAudio(soundId)) {
        audio->Pause();
    }
}

void KitSetting::ResumeSfx(int soundId) {
    if (auto audio = KitSound::GetAudio(soundId)) {
        audio->Resume();
    }
}

void KitSetting::StopSfx(int soundId) {
    if (auto audio = KitSound::GetAudio(soundId)) {
        audio->Stop();
    }
}

void KitSetting::ApplyStored() {
    // With nothing stored, the default true is written as 1 and the volume set to 1.
    SetCanPlayMusic(CanPlayMusic());
    SetCanPlaySound(CanPlaySound());
    VibrateInit();
}

void KitSetting::VibrateInit() {
    KitVibration::Init();
}

void KitSetting::Vibrate() {
    if (CanVibrate()) {
        KitVibration::VibratePop();
    }
}

void KitSetting::BeginLoopVibrate() {
    if (CanVibrate()) {
        KitVibration::VibrateNope();
    }
}

void KitSetting::StopLoopVibrate() {
    KitVibration::CancelAndroid();
}

} // namespace kit
