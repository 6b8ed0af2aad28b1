#pragma once

#include "engine/base/Result.h"

#include <filesystem>

namespace engine {
class PrefStore;
} // namespace engine

namespace game {

// A backup of everything the game keeps, as one JSON file:
//   {"format": "catseek-save", "version": 1,
//    "values": [{"key": "game_data", "kind": "string", "value": "{...}"}, ...]}
// Import checks the whole file before it touches the store, then replaces every stored value
// in one transaction, so a bad file changes nothing.
class SaveFile {
public:
    static constexpr const char* FORMAT = "catseek-save";
    static constexpr int VERSION = 1;

    // Writes every stored value of `store` to `file` (through a temporary file, so a failed
    // write leaves no half file); the number of values written.
    static engine::Result<int> Export(engine::PrefStore& store, const std::filesystem::path& file);
    // Replaces the contents of `store` with the file's values; the number of values read. The
    // error says what is wrong with the file, and the store is then unchanged.
    static engine::Result<int> Import(engine::PrefStore& store, const std::filesystem::path& file);
};

} // namespace game
