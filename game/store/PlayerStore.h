#pragma once

#include "engine/core/Event.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

// The player's store at start and the game's side of what can go wrong with it.
class PlayerStore {
public:
    // Opens the store in the data folder (salvaging a damaged one, playing from a copy when it
    // cannot be written) and hands it to Prefs with its notice for the player. The reason, with
    // the path, when progress cannot be kept there at all and the game must not start; empty
    // otherwise.
    static std::string Open(const std::filesystem::path& dataFolder);
    // Plain words about what was salvaged from a damaged store, by the records' keys.
    static std::string DescribeKept(const std::vector<std::string>& keys);
    // Adds the notice overlay (SaveNotice) to the first scene that loads.
    static engine::Connection ShowNoticesInFirstScene(engine::Engine& engine);
};

} // namespace game
