/*
 * Searches and edits a level's JSON tree in place, so the pointers it hands out hold only until
 * the tree is changed around them. One recursive walk reaches the cats, and GenerateId and both
 * material setters go through it. The setters look up a material on the root's Level component,
 * then write it to the map picture and the cats. Nothing is saved here.
 */
#include "game/config/LevelTemplate.h"

namespace game {
namespace {

using Json = LevelTemplate::Json;

// Node is deduced as Json or const Json, so one walk serves both ForEachCat overloads.
template <class Node, class Visit> void VisitCats(Node& node, const Visit& visit) {
    if (LevelTemplate::FindComponent(node, "CatObject")) {
        visit(node);
    }
    // Looked up after the visit, because a visitor may add a key to the node and ordered_json
    // keeps its members in a vector, so an earlier iterator could dangle.
    auto children = node.find("children");
    if (children != node.end() && children->is_array()) {
        for (auto& child : *children) {
            VisitCats(child, visit);
        }
    }
}

// The level's material named by `field` on its Level component, or `fallback`.
std::string LevelMaterial(const Json& root, const char* field, const char* fallback) {
    const Json* level = LevelTemplate::FindComponent(root, "Level");
    if (level) {
        // A field that is missing or not a string falls through to the fallback.
        auto it = level->find(field);
        if (it != level->end() && it->is_string()) {
            return it->get<std::string>();
        }
    }
    return fallback;
}

void SetSpriteMaterial(Json& node, const std::string& material) {
    if (Json* renderer = LevelTemplate::FindComponent(node, "SpriteRenderer")) {
        (*renderer)["material"] = material;
    }
}

void GiveMaterial(Json& root, const std::string& material) {
    if (Json* map = LevelTemplate::MapPicture(root)) {
        SetSpriteMaterial(*map, material);
    }
    LevelTemplate::ForEachCat(root, [&](Json& cat) { SetSpriteMaterial(cat, material); });
}

} // namespace

const Json* LevelTemplate::FindComponent(const Json& node, const char* type) {
    auto components = node.find("components");
    if (components == node.end() || !components->is_array()) {
        return nullptr;
    }
    // The first match wins, so a second component of the same type is not seen.
    for (const Json& c : *components) {
        auto t = c.find("type");
        if (c.is_object() && t != c.end() && t->is_string() && *t == type) {
            return &c;
        }
    }
    return nullptr;
}

Json* LevelTemplate::FindComponent(Json& node, const char* type) {
    return const_cast<Json*>(FindComponent(static_cast<const Json&>(node), type));
}

const Json* LevelTemplate::MapPicture(const Json& root) {
    auto children = root.find("children");
    if (children == root.end() || !children->is_array() || children->empty() ||
        !(*children)[0].is_object()) {
        return nullptr;
    }
    return &(*children)[0];
}

Json* LevelTemplate::MapPicture(Json& root) {
    return const_cast<Json*>(MapPicture(static_cast<const Json&>(root)));
}

void LevelTemplate::ForEachCat(Json& root, const std::function<void(Json&)>& visit) {
    VisitCats(root, visit);
}

void LevelTemplate::ForEachCat(const Json& root, const std::function<void(const Json&)>& visit) {
    VisitCats(root, visit);
}

bool LevelTemplate::GenerateId(Json& root, std::vector<std::string>& changed, std::string& error) {
    // Checked before anything is written, so a failed call leaves the template unchanged.
    Json* map = MapPicture(root);
    Json* renderer = map ? FindComponent(*map, "SpriteRenderer") : nullptr;
    if (!renderer) {
        error = "the template's first child has no SpriteRenderer (the map picture)";
        return false;
    }
    (*renderer)["sortingOrder"] = -1;
    int next = 1;
    ForEachCat(root, [&](Json& cat) {
        Json& component = *FindComponent(cat, "CatObject");
        auto old = component.find("id");
        // Taken as text before the id is overwritten. dump() keeps the quotes of a string id, so
        // "3" is reported as changed where the number 3 is expected.
        std::string before = old != component.end() ? old->dump() : "none";
        if (before != std::to_string(next)) {
            changed.push_back(before + " -> " + std::to_string(next));
        }
        component["id"] = next;
        cat["name"] = std::to_string(next);
        ++next;
    });
    return true;
}

void LevelTemplate::SetMaterialCatLegendary(Json& root) {
    GiveMaterial(root, LevelMaterial(root, "unSelectedCatMaterial", UNSELECTED_MATERIAL));
}

void LevelTemplate::SetMaterialCatDefault(Json& root) {
    GiveMaterial(root, LevelMaterial(root, "selectedCatMaterial", SELECTED_MATERIAL));
}

} // namespace game
