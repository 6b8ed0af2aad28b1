#pragma once

#include "game/config/AssetProblem.h"
#include "game/config/LevelLayout.h"

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

// Reads where a level template puts its map and cats, straight from the template's JSON, the way
// the game will place them: each object's position, rotation and scale composed down the tree,
// sprites sized by their texture (or rect) over their pixels per unit around their pivot, and
// each cat's box hit area by the cat's own rule. Needs only the pictures' sizes, so the build can
// check every level without decoding a map.
class LevelTemplateLayout {
public:
    struct PictureSize {
        int width = 0;
        int height = 0;
    };
    // The size of the picture at a texture path, or none when there is no such picture.
    using PictureSizes = std::function<std::optional<PictureSize>(const std::string& texture)>;

    // The layout, adding to `problems` what keeps the template from being read: malformed
    // objects, a missing picture, a rect outside its picture, a cat without a sprite or an id.
    static LevelLayout Read(const nlohmann::ordered_json& root, const PictureSizes& sizes,
                            AssetProblems& problems);
};

} // namespace game
