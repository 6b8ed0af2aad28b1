#include "kit/data/KitSetting.h"

namespace kit {
namespace {

KitSetting::VolumeHooks& Hooks() {
    static KitSetting::VolumeHooks hooks;
    return hooks;
}

void Call(const std::function<void(float)>& hook, bool on) {
    if (hook) {
        hook(on ? 1.0f : 0.0f);
    }
}

} // namespace

void KitSetting::SetVolumeHooks(VolumeHooks hooks) {
    Hooks() = std::move(hooks);
}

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
    Call(Hooks().setMusicVolume, value);
}

bool KitSetting::CanPlaySound() {
    return playSound.Get();
}

void KitSetting::SetCanPlaySound(bool value) {
    playSound.Set(value);
    Call(Hooks().setSfxVolume, value);
    Call(Hooks().setUISfxVolume, value);
}

bool KitSetting::CanVibrate() {
    return vibrate.Get();
}

void KitSetting::SetCanVibrate(bool value) {
    vibrate.Set(value);
}

} // namespace kit
