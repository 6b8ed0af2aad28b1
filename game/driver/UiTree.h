#pragma once

#include "engine/core/Math.h"
#include "engine/core/Tracked.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace game {

// One object as the UI tree sees it. Rectangles are screen pixels with the origin at the
// bottom-left and y up, the space of touches.
struct UiEntry {
    engine::Ref<engine::GameObject> object;
    std::string scene;
    std::string name;
    std::string path; // names from the scene root, slash-separated
    bool activeSelf = false;
    bool activeInHierarchy = false;
    // Something of it is drawn on screen: it or a descendant is an enabled, non-transparent
    // image, text or sprite inside the screen and its masks.
    bool visible = false;
    // A pointer handler (a button) receives a press on it.
    bool interactable = false;
    bool hasRect = false;
    engine::Rect rect;
    bool hasText = false;
    std::string text;
    std::vector<std::string> components;
    // Index just past its last descendant in the walk.
    std::size_t subtreeEnd = 0;
};

// A snapshot of the loaded scenes' objects: the active scene, then the objects that survive
// scene loads, each depth first in hierarchy order (which is also draw order). Inactive objects
// are listed too. `tap NAME`, the expectations and `dump FILE` all read it.
class UiTree {
public:
    static UiTree Capture();

    const std::vector<UiEntry>& Entries() const { return entries; }
    const std::string& ActiveScene() const { return activeScene; }

    // Whether `path` ends with `name` on a slash boundary ("Popup/btn_close" matches
    // "btn_close" and "Popup/btn_close", not "close").
    static bool PathEndsWith(std::string_view path, std::string_view name);
    // Every entry `name` names, in walk order.
    std::vector<const UiEntry*> Matching(std::string_view name) const;
    // The first active, visible, interactable entry `name` names, or null.
    const UiEntry* FirstTappable(std::string_view name) const;
    // The first visible entry `name` names, or null.
    const UiEntry* FirstVisible(std::string_view name) const;
    // The entry's own text, else the first text among its descendants; false when there is none.
    bool TextOf(const UiEntry& entry, std::string& out) const;

    // The component that receives pointer presses on `object`: the first active pointer handler
    // on it or its ancestors.
    static engine::Component* HandlerOf(engine::GameObject* object);

    // The dump: the scene's name, the screen, and every entry. `taken` lists, for names that
    // matched more than one object, the path that was used.
    nlohmann::ordered_json ToJson(const std::map<std::string, std::string>& taken = {}) const;

private:
    std::vector<UiEntry> entries;
    std::string activeScene;
};

} // namespace game
