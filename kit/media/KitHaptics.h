#pragma once

#include <functional>

namespace kit {

// The preset patterns of the haptics facility.
enum class HapticPreset {
    Selection,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

// The haptics facility: plays a preset pattern as a short vibration on the engine's vibration
// device (a gamepad's rumble on a desktop), or through a player a test installs. Callers that
// follow the player's vibration switch check it themselves (the game's HapticManager does).
class KitHaptics {
public:
    using Player = std::function<void(HapticPreset)>;

    static void SetPlayer(Player player);
    static void Play(HapticPreset preset);
};

} // namespace kit
