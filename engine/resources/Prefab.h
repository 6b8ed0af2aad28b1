#pragma once

#include "engine/base/Result.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;

// An object template: either a JSON description of objects
//   {"name": "...", "active": true, "position": [x, y, z], "rotation": degrees,
//    "scale": [sx, sy, sz], "components": [{"type": "...", ...props}], "children": [...]}
// (every member optional), or a C++ builder function. Instantiating builds the objects inactive,
// then activates the root (unless the description says "active": false), so every Awake sees all
// components of the copy. An unknown component type is logged with the template path and the rest
// still builds.
class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;

    // Checks the description's shape; the error names the path and the member at fault.
    static Result<std::shared_ptr<Prefab>> FromJson(std::string path, const nlohmann::json& json);
    static std::shared_ptr<Prefab> FromBuilder(std::string name, Builder builder);
    ~Prefab();
    Prefab(const Prefab&) = delete;
    Prefab& operator=(const Prefab&) = delete;

    const std::string& name() const { return root.name; }
    const std::string& path() const { return sourcePath; }

    // A new copy under `parent`, or as a root of the active scene.
    GameObject& Instantiate(Transform* parent = nullptr) const;
    GameObject& Instantiate(Transform* parent, Scene* scene, bool activate) const;

    // An inactive copy kept by the template itself (never awoken), for reading what the
    // template holds, such as a component of its root, without making a scene object.
    GameObject& TemplateRoot() const;

private:
    struct ComponentDesc {
        std::string type;
        nlohmann::json props;
    };
    struct Node {
        std::string name;
        bool active = true;
        Vec3 position;
        float rotation = 0;
        Vec3 scale{1, 1, 1};
        std::vector<ComponentDesc> components;
        std::vector<Node> children;
    };

    Prefab() = default;
    static Result<Node> ParseNode(const std::string& path, const nlohmann::json& j,
                                  const std::string& where);
    void BuildComponents(GameObject& object, const Node& node) const;
    void BuildChildren(GameObject& object, const Node& node) const;

    std::string sourcePath;
    Node root;
    Builder builder;
    mutable std::unique_ptr<Scene> templateHolder;
};

// Builds a copy of `prefab` (see Prefab::Instantiate).
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);

} // namespace engine
