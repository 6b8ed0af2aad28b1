/*
 * Maps each play event to one preset of the kit's haptics and plays it only if the player's
 * vibration setting allows. The setting is read at every call, so a change takes effect on the
 * next event.
 */
#include "game/HapticManager.h"

#include "engine/base/Log.h"
#include "kit/data/KitSetting.h"
#include "kit/media/KitHaptics.h"

namespace game {
namespace {

HapticManager*& Slot() {
    static HapticManager* instance = nullptr;
    return instance;
}

void PlayIfAllowed(kit::HapticPreset preset) {
    if (kit::KitSetting::CanVibrate()) {
        kit::KitHaptics::Play(preset);
    }
}

} // namespace

HapticManager::HapticManager() {
    // A second instance leaves the slot to the first and is not promoted when the first is
    // destroyed; Instance then returns null until another one is constructed.
    if (!Slot()) {
        Slot() = this;
    }
}

HapticManager::~HapticManager() {
    if (Slot() == this) {
        Slot() = nullptr;
    }
}

HapticManager* HapticManager::Instance() {
    return Slot();
}

void HapticManager::CatFindHaptic() {
    PlayIfAllowed(kit::HapticPreset::Selection);
}

void HapticManager::WrongHaptic() {
    PlayIfAllowed(kit::HapticPreset::MediumImpact);
}

void HapticManager::CatCollectionHaptic() {
    if (kit::KitSetting::CanVibrate()) {
        engine::Log::Info("Rung khi mèo bay vào collection");
        kit::KitHaptics::Play(kit::HapticPreset::RigidImpact);
    }
}

void HapticManager::RewardCollectHaptic() {
    if (kit::KitSetting::CanVibrate()) {
        engine::Log::Info("Rung khi nhận reward");
        kit::KitHaptics::Play(kit::HapticPreset::RigidImpact);
    }
}

} // namespace game
