#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Where the player's data lives: the folder given with --data-dir, else $XDG_DATA_HOME/catseek,
// else ~/.local/share/catseek.
class DataFolder {
public:
    static constexpr const char* STORE_FILE = "prefs.db";
    static constexpr const char* LOG_FILE = "catseek.log";
    static constexpr const char* LOCK_FILE = "catseek.lock";

    // `dataDirArg` is the --data-dir value, empty when not given.
    static std::filesystem::path Resolve(std::string_view dataDirArg);
    // Creates the folder when missing; false with the reason in `error` when that fails.
    static bool Ensure(const std::filesystem::path& folder, std::string& error);
};

} // namespace engine
