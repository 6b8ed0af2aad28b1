#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// A level template as authored JSON: a root object carrying the "Level" component, the map
// picture as the root's first child (a SpriteRenderer), and the cats ("CatObject" components)
// below the root. Finds its parts and runs the authoring operations on the document itself, so
// the level tool edits files without building a scene.
class LevelTemplate {
public:
    using Json = nlohmann::ordered_json;

    // The component of `type` on `node`, or null.
    static Json* FindComponent(Json& node, const char* type);
    static const Json* FindComponent(const Json& node, const char* type);
    // The map picture's node (the root's first child), or null when the root has no children.
    static Json* MapPicture(Json& root);
    static const Json* MapPicture(const Json& root);
    // Every node under the root (the root included) with a "CatObject", depth first in
    // hierarchy order, which is the order play collects the cats in.
    static void ForEachCat(Json& root, const std::function<void(Json& node)>& visit);
    static void ForEachCat(const Json& root, const std::function<void(const Json& node)>& visit);

    // Puts the map picture behind the cats (sorting order -1) and numbers the cats 1..N in
    // hierarchy order, setting each one's id and naming its object by the number. Returns the
    // cats whose id changed, as "old -> new" lines: saved records refer to cats by id, so a
    // published level must not be renumbered by accident. Fails (false, `error`) when the
    // template has no map picture.
    static bool GenerateId(Json& root, std::vector<std::string>& changed, std::string& error);
    // Gives the level's unselected material (grey unless the Level says otherwise) to the map
    // picture and every cat: the look of a legendary level before its cats are found.
    static void SetMaterialCatLegendary(Json& root);
    // Gives the level's selected material (default unless the Level says otherwise) to the map
    // picture and every cat: the look of a normal level.
    static void SetMaterialCatDefault(Json& root);

    static constexpr const char* UNSELECTED_MATERIAL = "grey";
    static constexpr const char* SELECTED_MATERIAL = "default";
};

} // namespace game
