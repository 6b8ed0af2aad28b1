#pragma once

namespace game {

// The controllers that the game's layouts name: the popups, the loading screen, the lobby and
// the badges.
void RegisterScreenComponents();

} // namespace game
