/*
 * Chooses the folder for the player's data and creates it on request; Resolve only builds a path,
 * so Ensure has to run before files are written there.
 */
#include "engine/store/DataFolder.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

std::filesystem::path HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    // The entry's strings live in buffer, so pw_dir must be copied into the returned path before
    // buffer is destroyed.
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        return found->pw_dir;
    }
    return ".";
}

} // namespace

std::filesystem::path DataFolder::Resolve(std::string_view dataDirArg) {
    if (!dataDirArg.empty()) {
        return std::filesystem::path(dataDirArg);
    }
    // The XDG rules say a relative value is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "catseek";
    }
    return HomeFolder() / ".local" / "share" / "catseek";
}

bool DataFolder::Ensure(const std::filesystem::path& folder, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // An existing folder is no error for create_directories; the second test makes sure that the
    // path really is a folder.
    if (ec || !std::filesystem::is_directory(folder)) {
        error = "cannot create the data folder " + folder.string() + ": " +
                (ec ? ec.message() : std::string("it is not a folder"));
        return false;
    }
    return true;
}

} // namespace engine
