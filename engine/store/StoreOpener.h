#pragma once

#include "engine/store/PrefStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What opening the player's store at start found.
struct StoreOpening {
    std::unique_ptr<PrefStore> store; // null only when `refusal` is set
    // Set when the game must not start: the path and why progress could not be kept there.
    std::string refusal;
    // For the player, on screen at this start, when progress cannot be saved (empty otherwise).
    // A damaged store's notice is kept in the fresh store instead (Prefs::NOTICE_KEY), so it is
    // shown once even if this start ends before it could be.
    std::string notice;
    std::filesystem::path movedAside;  // where a damaged store went
    std::vector<std::string> keptKeys; // what was salvaged from it
};

// Opens the player's preference store and deals with what can go wrong with it:
// - a damaged file (not a database, failing SQLite's check, a wrong schema, a folder of that
//   name) is moved aside with its -wal and -shm files as "<name>.damaged-<date>-<time>", a fresh
//   store is started in its place, whatever can still be read is salvaged into it, and the
//   player is told what was kept;
// - a file that cannot be written, or that another program holds for longer than the open
//   waits, is played from a copy in memory and the player is told progress will not be saved;
// - a path SQLite cannot open at all is refused.
class StoreOpener {
public:
    // Plain words about the salvaged keys for the player ("Kept: your level ...").
    using DescribeKept = std::function<std::string(const std::vector<std::string>& keys)>;

    static StoreOpening Open(const std::filesystem::path& file, const DescribeKept& describe);
    // Moves `file` and its -wal and -shm files aside under one fresh name, never replacing
    // anything; that name, or an empty path with the reason in `error`.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);
};

} // namespace engine
