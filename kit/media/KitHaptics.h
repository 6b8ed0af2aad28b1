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

// The haptics facility: plays a preset pattern on whatever the backend can shake (a gamepad's
// rumble on a desktop). With no player installed a pattern does nothing. Callers that follow the
// player's vibration switch check it themselves (the game's HapticManager does).
class KitHaptics {
public:
    using Player = std::function<void(HapticPreset)>;

    static void SetPlayer(Player player);
    static void Play(HapticPreset preset);
};

} // namespace kit
