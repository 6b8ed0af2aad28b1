/*
 * Turns a preset into a single pulse on the vibration device, unless a player function is
 * installed, which then takes the preset instead and the device is not touched.
 */
#include "kit/media/KitHaptics.h"

#include "engine/device/Vibration.h"

namespace kit {
namespace {

KitHaptics::Player& CurrentPlayer() {
    static KitHaptics::Player player;
    return player;
}

struct PresetShape {
    int milliseconds;
    float strength;
    const char* name;
};

// How each preset feels on a rumble motor: short and light for a selection, longer and harder
// for the heavier impacts.
PresetShape ShapeOf(HapticPreset preset) {
    switch (preset) {
    case HapticPreset::Selection:
        return {10, 0.35f, "haptic selection"};
    case HapticPreset::LightImpact:
        return {15, 0.45f, "haptic light impact"};
    case HapticPreset::MediumImpact:
        return {25, 0.65f, "haptic medium impact"};
    case HapticPreset::HeavyImpact:
        return {40, 1.0f, "haptic heavy impact"};
    case HapticPreset::RigidImpact:
        return {20, 0.9f, "haptic rigid impact"};
    case HapticPreset::SoftImpact:
        return {35, 0.4f, "haptic soft impact"};
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return {10, 0.5f, "haptic"};
}

} // namespace

// An empty function removes the installed player, so presets go to the device again.
void KitHaptics::SetPlayer(Player player) {
    CurrentPlayer() = std::move(player);
}

void KitHaptics::Play(HapticPreset preset) {
    if (CurrentPlayer()) {
        CurrentPlayer()(preset);
        return;
    }
    PresetShape shape = ShapeOf(preset);
    engine::VibrationPattern p;
    // The off time comes first: a heavy impact gives {0, 40}, no wait and then 40 ms on.
    p.timings = {0, shape.milliseconds};
    p.strength = shape.strength;
    p.name = shape.name;
    engine::Vibration::Current().Device().Vibrate(p);
}

} // namespace kit
