/*
 * Flattens the object hierarchy into one vector of entries and answers name queries over it. A
 * capture first indexes the canvases' layout nodes by object, then walks the scenes depth first,
 * taking rectangles from those nodes for UI objects and from the main camera for sprites. Each
 * parent precedes its descendants and stores where they end, so a subtree is a contiguous range.
 * Queries return pointers into that vector, which are valid only while the tree lives.
 */
#include "game/driver/UiTree.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/space/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <unordered_map>

namespace game {
namespace {

using NodeMap = std::unordered_map<const engine::GameObject*, engine::UiNode>;

// Taking typeid through a reference gives the component's dynamic type. The name is demangled and
// cut after the last "::", so engine::Button becomes Button; if demangling fails, the raw name is
// used.
std::string TypeName(const engine::Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : mangled;
    // The demangler allocates with malloc, so the buffer is released with free; a null is
    // harmless.
    std::free(plain);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Rectangles that do not meet give a zero size, not a negative one: x ranges 0 to 10 and 20 to 30
// give a width of max(0, 10 - 20) = 0.
engine::Rect Intersect(engine::Rect a, engine::Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Some area must remain after cutting to the screen and the node's clip, so merely touching an
// edge does not count. Sprites pass a null node because they have no clip here.
bool OnScreen(engine::Rect r, const engine::UiNode* node) {
    engine::Rect screen{0, 0, static_cast<float>(engine::Screen::width()),
                        static_cast<float>(engine::Screen::height())};
    engine::Rect shown = Intersect(r, screen);
    if (node && node->clipped) {
        shown = Intersect(shown, node->clip);
    }
    return shown.width > 0 && shown.height > 0;
}

// The graphic's alpha is multiplied by the node's, so either one at zero hides it. Empty text and
// a filled image with no fill draw nothing; other graphic types count as drawn.
bool GraphicDrawn(const engine::Graphic& g, const engine::UiNode& node) {
    if (!g.enabled() || g.color.a * node.alpha <= 0) {
        return false;
    }
    if (auto* text = dynamic_cast<const engine::Text*>(&g)) {
        return !text->text.empty();
    }
    if (auto* image = dynamic_cast<const engine::Image*>(&g)) {
        return image->type != engine::ImageType::Filled || image->fillAmount > 0;
    }
    return true;
}

// Appends to a vector it does not own and reads the node map by reference, so both must outlive
// it.
class Walker {
public:
    Walker(std::vector<UiEntry>& out, const NodeMap& nodes) : out(out), nodes(nodes) {}

    void Scene(const engine::Scene& scene) {
        for (int i = 0; i < scene.rootCount(); ++i) {
            Object(scene.GetRoot(i), scene.name(), "");
        }
    }

private:
    // Returns whether the object shows anything.
    bool Object(engine::GameObject& object, const std::string& scene, const std::string& parent) {
        // The position is kept, not a reference, because the recursion appends to the vector and
        // may move its elements. The path is copied below for the same reason.
        std::size_t index = out.size();
        out.push_back(Describe(object, scene, parent));
        bool visible = SelfDrawn(object, out[index]);
        std::string path = out[index].path;
        engine::Transform& t = object.transform();
        for (int i = 0; i < t.childCount(); ++i) {
            // The recursive call stands before the "or": the other way round, a visible parent or
            // earlier sibling would skip the call and leave this child out of the tree.
            visible = Object(t.GetChild(i)->gameObject(), scene, path) || visible;
        }
        UiEntry& entry = out[index];
        entry.visible = entry.activeInHierarchy && visible;
        // A leaf at index 4 gets 5; an object at index 4 with two leaf children gets 7.
        entry.subtreeEnd = out.size();
        return entry.visible;
    }

    // Fills in what needs no layout. The rectangle and interactable flag come from SelfDrawn,
    // visibility and the subtree's end from Object.
    UiEntry Describe(engine::GameObject& object, const std::string& scene,
                     const std::string& parent) const {
        UiEntry e;
        e.object = &object;
        e.scene = scene;
        e.name = object.name();
        e.path = parent.empty() ? object.name() : parent + "/" + object.name();
        e.activeSelf = object.activeSelf();
        e.activeInHierarchy = object.activeInHierarchy();
        for (const auto& c : object.Components()) {
            if (!c->IsBeingDestroyed()) {
                e.components.push_back(TypeName(*c));
            }
        }
        if (auto* text = object.GetComponent<engine::Text>()) {
            e.hasText = true;
            e.text = text->text;
        }
        return e;
    }

    // Answers for this object alone, without its children, and also sets the rectangle and the
    // interactable flag. Inactive objects return early and so have neither.
    bool SelfDrawn(engine::GameObject& object, UiEntry& e) const {
        if (!e.activeInHierarchy) {
            return false;
        }
        // A canvas node takes precedence; the sprite path is only for objects without one.
        if (auto it = nodes.find(&object); it != nodes.end()) {
            const engine::UiNode& node = it->second;
            e.hasRect = true;
            e.rect = engine::NodeScreenBounds(node);
            engine::Component* handler = UiTree::HandlerOf(&object);
            auto* button = dynamic_cast<engine::Button*>(handler);
            // The handler may sit on an ancestor, so a label inside a button is interactable as
            // well. When the handler is a button, its own state must also allow the press.
            e.interactable = node.interactable && node.blocksRaycasts && handler &&
                             (!button || button->IsInteractable());
            auto* g = object.GetComponent<engine::Graphic>();
            return g && GraphicDrawn(*g, node) && OnScreen(e.rect, &node);
        }
        auto* sprite = object.GetComponent<engine::SpriteRenderer>();
        engine::Camera* camera = engine::Camera::main();
        if (!sprite || !sprite->enabled() || !sprite->sprite || !camera) {
            return false;
        }
        engine::Bounds b = sprite->bounds();
        // Projects two opposite corners of the bounds. Taking the minimum and the absolute
        // difference keeps the size from going negative whichever corner lands further left or
        // lower.
        engine::Vec3 lo = camera->WorldToScreenPoint(b.Min());
        engine::Vec3 hi = camera->WorldToScreenPoint(b.Max());
        e.hasRect = true;
        e.rect = {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::abs(hi.x - lo.x),
                  std::abs(hi.y - lo.y)};
        return sprite->color.a > 0 && OnScreen(e.rect, nullptr);
    }

    std::vector<UiEntry>& out;
    const NodeMap& nodes;
};

// Every key is written for every object, with null for a missing rectangle or text, so empty text
// stays distinct from none. The ordered type keeps the keys in the order set here.
nlohmann::ordered_json EntryJson(const UiEntry& e) {
    nlohmann::ordered_json j;
    j["name"] = e.name;
    j["path"] = e.path;
    j["scene"] = e.scene;
    j["activeSelf"] = e.activeSelf;
    j["activeInHierarchy"] = e.activeInHierarchy;
    j["visible"] = e.visible;
    j["interactable"] = e.interactable;
    if (e.hasRect) {
        j["rect"] = {
            {"x", e.rect.x}, {"y", e.rect.y}, {"width", e.rect.width}, {"height", e.rect.height}};
    } else {
        j["rect"] = nullptr;
    }
    if (e.hasText) {
        j["text"] = e.text;
    } else {
        j["text"] = nullptr;
    }
    j["components"] = e.components;
    return j;
}

} // namespace

UiTree UiTree::Capture() {
    UiTree tree;
    NodeMap nodes;
    std::vector<engine::Canvas*> canvases;
    engine::Canvas::CollectRootCanvases(canvases);
    for (engine::Canvas* canvas : canvases) {
        engine::WalkCanvas(*canvas, [&](const engine::UiNode& node) {
            // The node is copied into the map, since it is read only after the canvas walk has
            // finished. If an object came up twice, the first node would stay.
            nodes.emplace(node.object, node);
            return true;
        });
    }
    engine::SceneManager& scenes = engine::Engine::Current().Scenes();
    Walker walker(tree.entries, nodes);
    engine::Scene& active = scenes.ActiveScene();
    tree.activeScene = active.name();
    walker.Scene(active);
    walker.Scene(scenes.PersistentScene());
    return tree;
}

bool UiTree::PathEndsWith(std::string_view path, std::string_view name) {
    // The length test comes before the subtraction, which would otherwise wrap for a name longer
    // than the path.
    if (name.empty() || path.size() < name.size() ||
        path.substr(path.size() - name.size()) != name) {
        return false;
    }
    // For "Popup/btn_close" and "close" the character before the match is "_", so it is rejected.
    // A name with a leading slash brings its own boundary, so "/btn_close" matches.
    return path.size() == name.size() || path[path.size() - name.size() - 1] == '/' ||
           name.front() == '/';
}

std::vector<const UiEntry*> UiTree::Matching(std::string_view name) const {
    std::vector<const UiEntry*> found;
    for (const UiEntry& e : entries) {
        if (PathEndsWith(e.path, name)) {
            found.push_back(&e);
        }
    }
    return found;
}

const UiEntry* UiTree::FirstTappable(std::string_view name) const {
    for (const UiEntry* e : Matching(name)) {
        // The rectangle is required because TapObject aims at its centre.
        if (e->activeInHierarchy && e->visible && e->interactable && e->hasRect) {
            return e;
        }
    }
    return nullptr;
}

const UiEntry* UiTree::FirstVisible(std::string_view name) const {
    for (const UiEntry* e : Matching(name)) {
        if (e->visible) {
            return e;
        }
    }
    return nullptr;
}

bool UiTree::TextOf(const UiEntry& entry, std::string& out) const {
    // The index comes from the entry's address, so the argument must be an element of this tree,
    // not a copy.
    std::size_t first = static_cast<std::size_t>(&entry - entries.data());
    for (std::size_t i = first; i < entry.subtreeEnd && i < entries.size(); ++i) {
        // The range starts with the entry itself, so its own text wins. Empty text also ends the
        // search, and inactive descendants are not skipped. When nothing is found, the output is
        // left untouched.
        if (entries[i].hasText) {
            out = entries[i].text;
            return true;
        }
    }
    return false;
}

engine::Component* UiTree::HandlerOf(engine::GameObject* object) {
    // Goes upwards from the object, so the nearest handler wins; disabled or inactive ones are
    // passed over in favour of those further up. A null object gives null.
    for (engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().Components()) {
            if (dynamic_cast<engine::PointerHandler*>(c.get()) && c->isActiveAndEnabled()) {
                return c.get();
            }
        }
    }
    return nullptr;
}

nlohmann::ordered_json UiTree::ToJson(const std::map<std::string, std::string>& taken) const {
    nlohmann::ordered_json j;
    j["scene"] = activeScene;
    j["screen"] = {{"width", engine::Screen::width()}, {"height", engine::Screen::height()}};
    j["frame"] = engine::Time::frameCount();
    // Created as an object so that it is written as {} and not null when no name was ambiguous;
    // the array below likewise gives [].
    nlohmann::ordered_json takenJson = nlohmann::ordered_json::object();
    for (const auto& [name, path] : taken) {
        takenJson[name] = path;
    }
    j["taken"] = takenJson;
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    for (const UiEntry& e : entries) {
        objects.push_back(EntryJson(e));
    }
    j["objects"] = std::move(objects);
    return j;
}

} // namespace game
