#include "kit/media/KitHaptics.h"

namespace kit {
namespace {

KitHaptics::Player& CurrentPlayer() {
    static KitHaptics::Player player;
    return player;
}

} // namespace

void KitHaptics::SetPlayer(Player player) {
    CurrentPlayer() = std::move(player);
}

void KitHaptics::Play(HapticPreset preset) {
    if (CurrentPlayer()) {
        CurrentPlayer()(preset);
    }
}

} // namespace kit
