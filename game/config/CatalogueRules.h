#pragma once

#include "game/config/AssetProblem.h"

#include <filesystem>
#include <string>

namespace game {

class CollectionItemConfig;

// The rules a catalogue must keep for play to work, shared by the loader (which rejects a broken
// catalogue) and the build's validator (which fails the build on one).
class CatalogueRules {
public:
    // The invariants: at least one level, unique item ids, a timing entry above 0 s for every
    // legendary level, no empty level path, unique reward ids.
    static AssetProblems Check(const CollectionItemConfig& config);
    // What is allowed but worth a warning: a level path repeated within a run (the level is
    // played twice; the run's progress counts the first occurrence).
    static AssetProblems Warnings(const CollectionItemConfig& config);
    // Every icon (and its grey "_2" variant) and every level template exists under `contentRoot`.
    static AssetProblems CheckFiles(const CollectionItemConfig& config,
                                    const std::filesystem::path& contentRoot);
    // The file of a resource path: the path as given when it names an existing file, else the
    // path with `extension` (".png", ".json") appended.
    static std::filesystem::path ResourceFile(const std::filesystem::path& contentRoot,
                                              const std::string& path, const char* extension);
};

} // namespace game
