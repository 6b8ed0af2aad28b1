#pragma once

#include "game/config/AssetProblem.h"
#include "game/config/FindabilityReport.h"
#include "game/config/LevelLayout.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {

// Checks every asset of a content folder the way the game will use it: the catalogue
// "CollectionItemConfig.json" with its rules and the files it names, and every level template
// under "Levels/" with the level rules and the pictures it names.
class ContentValidator {
public:
    struct FileProblems {
        std::string file; // relative to the content folder
        AssetProblems problems;
    };

    // Everything `CheckFolder` finds broken.
    static std::vector<FileProblems> ValidateFolder(const std::filesystem::path& contentRoot);
    // The folder's broken rules, and the findability figures of every level it could measure
    // (in catalogue order): each level's pictures are decoded and its cats measured.
    struct FolderCheck {
        std::vector<FileProblems> broken;
        std::vector<LevelFigures> levels;
        int levelCount = 0; // levels in the catalogue
    };
    static FolderCheck CheckFolder(const std::filesystem::path& contentRoot);
    // The cats of a read level measured from its pictures, or the problems of reading them.
    static std::vector<CatFindability> MeasureLevel(const std::filesystem::path& contentRoot,
                                                    const LevelLayout& layout,
                                                    AssetProblems& problems);
    static AssetProblems ValidateCatalogue(const std::filesystem::path& contentRoot);
    static AssetProblems ValidateLevel(const std::filesystem::path& contentRoot,
                                       const std::filesystem::path& templateFile);

    // Width and height from a PNG's header, or none for a missing or non-PNG file.
    static std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file);
};

} // namespace game
