/*
 * Turns a JSON description into a tree of nodes, then builds live objects from that tree as often
 * as asked. FromJson checks the structure up front and fails with the place named; component names
 * and properties are only tried during Instantiate, which logs a failure and goes on. A prefab
 * from FromBuilder has no parsed tree: its callback fills the root object instead. TemplateRoot
 * builds one inactive copy on first use and returns it from then on.
 */
#include "engine/resources/Prefab.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
namespace {

Result<Vec3> ReadVec3(const nlohmann::json& j, const std::string& what) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) {
        return Result<Vec3>::Fail(what + " must be an array of 2 or 3 numbers");
    }
    // Two numbers leave z at 0, so [3, 4] gives (3, 4, 0). The size check above keeps the loop
    // inside these three slots.
    float v[3] = {0, 0, 0};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) {
            return Result<Vec3>::Fail(what + " must be an array of 2 or 3 numbers");
        }
        v[i] = j[i].get<float>();
    }
    return Vec3{v[0], v[1], v[2]};
}

} // namespace

Prefab::~Prefab() = default;

Result<std::shared_ptr<Prefab>> Prefab::FromJson(std::string path, const nlohmann::json& json) {
    Result<Node> node = ParseNode(path, json, "root");
    if (!node) {
        return Result<std::shared_ptr<Prefab>>::Fail(node.Error());
    }
    std::shared_ptr<Prefab> p(new Prefab());
    p->sourcePath = std::move(path);
    p->root = std::move(*node);
    // A nameless root takes the last part of its path, extension included: "ui/menu/ok.json" gives
    // "ok.json".
    if (p->root.name.empty()) {
        std::size_t slash = p->sourcePath.find_last_of('/');
        p->root.name = slash == std::string::npos ? p->sourcePath : p->sourcePath.substr(slash + 1);
    }
    return p;
}

std::shared_ptr<Prefab> Prefab::FromBuilder(std::string name, Builder builder) {
    std::shared_ptr<Prefab> p(new Prefab());
    // Copied before the next line moves the name away. The rest of the root node keeps its
    // defaults, which Instantiate applies before the builder runs.
    p->sourcePath = name;
    p->root.name = std::move(name);
    p->builder = std::move(builder);
    return p;
}

// Reads one object and, by recursion, its children. Absent keys keep the node's defaults, unknown
// keys are ignored, and the first error abandons the whole template.
Result<Prefab::Node> Prefab::ParseNode(const std::string& path, const nlohmann::json& j,
                                       const std::string& where) {
    auto fail = [&](const std::string& why) {
        return Result<Node>::Fail("Template '" + path + "': " + where + ": " + why);
    };
    if (!j.is_object()) {
        return fail("an object description must be a JSON object");
    }
    Node n;
    if (auto it = j.find("name"); it != j.end()) {
        if (!it->is_string()) {
            return fail("\"name\" must be a string");
        }
        n.name = it->get<std::string>();
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) {
            return fail("\"active\" must be true or false");
        }
        n.active = it->get<bool>();
    }
    for (auto [key, target] : {std::pair{"position", &n.position}, std::pair{"scale", &n.scale}}) {
        if (auto it = j.find(key); it != j.end()) {
            Result<Vec3> v = ReadVec3(*it, std::string("\"") + key + "\"");
            if (!v) {
                return fail(v.Error());
            }
            *target = *v;
        }
    }
    if (auto it = j.find("rotation"); it != j.end()) {
        if (!it->is_number()) {
            return fail("\"rotation\" must be a number of degrees");
        }
        n.rotation = it->get<float>();
    }
    if (auto it = j.find("components"); it != j.end()) {
        if (!it->is_array()) {
            return fail("\"components\" must be an array");
        }
        for (const auto& c : *it) {
            auto type = c.is_object() ? c.find("type") : c.end();
            // The tests run in this order so that the iterator is dereferenced only once it is
            // known to point at a value.
            if (!c.is_object() || type == c.end() || !type->is_string()) {
                return fail("every component needs a string \"type\"");
            }
            // The whole JSON object is kept as the properties, "type" included. Whether the type
            // is registered is not checked until the object is built.
            n.components.push_back({type->get<std::string>(), c});
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        if (!it->is_array()) {
            return fail("\"children\" must be an array");
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            // The place grows with depth, as in "root/children[1]/children[0]". A child's error
            // already carries it and the template's path, so it is passed up without another
            // prefix.
            Result<Node> child =
                ParseNode(path, (*it)[i], where + "/children[" + std::to_string(i) + "]");
            if (!child) {
                return Result<Node>::Fail(child.Error());
            }
            n.children.push_back(std::move(*child));
        }
    }
    return n;
}

GameObject& Prefab::Instantiate(Transform* parent) const {
    return Instantiate(parent, nullptr, true);
}

GameObject& Prefab::Instantiate(Transform* parent, Scene* scene, bool activate) const {
    // The root starts inactive whatever its node says, so the whole tree is built before SetActive
    // below.
    GameObject& object = GameObject::Create(root.name, parent, scene, false);
    Transform& t = object.transform();
    t.SetLocalPosition(root.position);
    t.SetLocalRotation(root.rotation);
    t.SetLocalScale(root.scale);
    // A builder or factory can run code that destroys the object; this reference then tests false
    // and activation is skipped.
    Ref<GameObject> alive(object);
    if (builder) {
        builder(object);
    } else {
        BuildComponents(object, root);
        BuildChildren(object, root);
    }
    if (alive && activate && root.active) {
        object.SetActive(true);
    }
    return object;
}

void Prefab::BuildComponents(GameObject& object, const Node& node) const {
    for (const ComponentDesc& c : node.components) {
        const ComponentRegistry::Factory* factory = ComponentRegistry::Find(c.type);
        if (!factory) {
            Log::Error("Template '" + sourcePath + "': unknown component type '" + c.type +
                       "' on '" + node.name + "'");
            continue;
        }
        // A throwing factory costs only its own component: the error is logged and the next one is
        // tried. A null return is not looked at here.
        try {
            (*factory)(object, c.props);
        } catch (const std::exception& e) {
            Log::Error("Template '" + sourcePath + "': component '" + c.type + "' on '" +
                       node.name + "': " + e.what());
        }
    }
}

void Prefab::BuildChildren(GameObject& object, const Node& node) const {
    for (const Node& childNode : node.children) {
        // Children take their own active flag at once, since the root above them is still
        // inactive. Each gets its components before its children, so a factory running here finds
        // no template children under its object yet.
        GameObject& child =
            GameObject::Create(childNode.name.empty() ? std::string("GameObject") : childNode.name,
                               &object.transform(), nullptr, childNode.active);
        child.transform().SetLocalPosition(childNode.position);
        child.transform().SetLocalRotation(childNode.rotation);
        child.transform().SetLocalScale(childNode.scale);
        BuildComponents(child, childNode);
        BuildChildren(child, childNode);
    }
}

GameObject& Prefab::TemplateRoot() const {
    if (!templateHolder) {
        templateHolder = std::make_unique<Scene>("Template " + sourcePath);
        // Built without activation, whatever the root node says. It is the first object in its
        // private scene, hence root 0 below.
        Instantiate(nullptr, templateHolder.get(), false);
    }
    return templateHolder->GetRoot(0);
}

GameObject& Instantiate(const Prefab& prefab, Transform* parent) {
    return prefab.Instantiate(parent);
}

} // namespace engine
