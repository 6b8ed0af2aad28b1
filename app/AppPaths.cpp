/*
 * Locates a folder holding the game's content and, on failure, gathers the reasons. FindContentDir
 * settles on a list of places, taking an explicit choice alone or else asking ContentCandidates,
 * and runs MissingContent on each in order. The first place with nothing missing wins; each one
 * before it leaves a line from Describe, which Explain later joins into the message for the
 * terminal.
 */
#include "app/AppPaths.h"

#include <cstdlib>
#include <system_error>

namespace game {
namespace {

std::string Describe(const std::filesystem::path& dir, const std::vector<std::string>& missing) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        return dir.string() + ": no such folder";
    }
    std::string text = dir.string() + ": missing";
    for (const auto& item : missing) {
        text += " " + item;
    }
    return text;
}

} // namespace

const std::vector<std::string>& RequiredContent() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> items = {"CollectionItemConfig.json",
                                                   "GameSound.json",
                                                   "Fonts/DejaVuSans.ttf",
                                                   "Levels",
                                                   "Maps",
                                                   "Sprites",
                                                   "Sounds"};
    return items;
}

std::vector<std::string> MissingContent(const std::filesystem::path& dir) {
    std::vector<std::string> missing;
    for (const auto& item : RequiredContent()) {
        // With an error code exists() returns false instead of throwing, so an unreadable path
        // counts as missing.
        std::error_code ec;
        if (!std::filesystem::exists(dir / item, ec)) {
            missing.push_back(item);
        }
    }
    return missing;
}

std::vector<std::filesystem::path> ContentCandidates(const std::filesystem::path& exe) {
    std::filesystem::path bin = exe.parent_path();
    // For /usr/bin/catseek this gives /usr/share/catseek.
    std::filesystem::path installed = (bin.parent_path() / "share" / "catseek").lexically_normal();
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) {
        // An installed game reads only its own content, never a build tree's.
        return {installed / "content"};
    }
    // The macro is a path fixed at compile time, not the environment variable of the same name.
    return {bin / "content", std::filesystem::path(CATSEEK_CONTENT_DIR)};
}

ContentSearch FindContentDir(const std::string& override) {
    std::vector<std::filesystem::path> places;
    if (!override.empty()) {
        // An explicit place is the whole list: if it is incomplete, nothing else is tried.
        places.push_back(override);
    } else if (const char* env = std::getenv("CATSEEK_CONTENT_DIR"); env && *env) {
        places.push_back(env);
    } else {
        std::error_code ec;
        // Linux keeps this link to the running binary, so the result does not depend on how the
        // game was started.
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        places = ContentCandidates(ec ? std::filesystem::path() : exe);
    }
    ContentSearch search;
    for (const auto& place : places) {
        auto missing = MissingContent(place);
        if (missing.empty()) {
            search.dir = place;
            return search;
        }
        search.problems.push_back(Describe(place, missing));
    }
    return search;
}

std::string ContentSearch::Explain() const {
    std::string text = "the game's content was not found. Looked in:";
    for (const auto& line : problems) {
        text += "\n  " + line;
    }
    text += "\nReinstall the game, or point --content-dir at a complete content folder.";
    return text;
}

} // namespace game
