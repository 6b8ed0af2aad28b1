#pragma once

#include "engine/core/Event.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace engine {
class Engine;
}

namespace game {

struct AppOptions;

// `--script FILE` and `--monkey SECONDS`: the driver over the game as main() starts it. `start`
// builds the game in a fresh engine exactly as a launch does. Returns the exit code.
int RunDriver(const AppOptions& options, const std::filesystem::path& data,
              const std::filesystem::path& content,
              std::function<bool(engine::Engine&, std::vector<engine::Connection>&)> start);

// Reads the script of --script and prints why it is refused; false for a bad script, which the
// app refuses before it touches the data folder.
bool ScriptReadable(const AppOptions& options);

// F10 in the window: the UI tree of the current frame as JSON into the data folder's dumps/.
void DumpUiTree(const std::filesystem::path& data);

} // namespace game
