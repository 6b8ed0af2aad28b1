#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace game {

// Where the game's content was found, or why it was not.
struct ContentSearch {
    std::filesystem::path dir;         // the folder in use; empty when none is complete
    std::vector<std::string> problems; // one line per place looked at that is not usable
    bool Found() const { return !dir.empty(); }
    // A message for the terminal naming every place looked at and what each lacks.
    std::string Explain() const;
};

// The files and folders every complete content folder holds.
const std::vector<std::string>& RequiredContent();

// What of RequiredContent() is missing from `dir` (all of it when `dir` is not a folder).
std::vector<std::string> MissingContent(const std::filesystem::path& dir);

// Finds the content: `override` (--content-dir) or $CATSEEK_CONTENT_DIR when set, and only
// that; else, for an installed game (<exe>/../share/catseek exists), its prefix's
// share/catseek/content alone; else the build tree (<exe>/content), then the build tree the
// game was compiled in. The first complete one wins.
ContentSearch FindContentDir(const std::string& override);

// The places FindContentDir looks at for an executable at `exe`, without an override.
std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& exe);

} // namespace game
