#pragma once

#include <filesystem>
#include <string>

namespace game {

// Checks on the preference store's file from outside the game.
class StoreCheck {
public:
    // SQLite's integrity_check on the file, opened read-only: "ok", or what it reports.
    static std::string Integrity(const std::filesystem::path& path);
    // Whether the file's prefs table holds `key` (false when it cannot be read).
    static bool HasKey(const std::filesystem::path& path, const std::string& key);
};

} // namespace game
