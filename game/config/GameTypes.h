#pragma once

namespace game {

// Registers the game's own asset types with the loaders: the catalogue as the config asset
// "CollectionItemConfig", and the template components "Level" and "CatObject" that level
// templates name. The game calls it once at start-up, before loading any of them.
void RegisterGameComponents();

} // namespace game
