#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

// An object in a scene: a name, an active flag, a transform (which owns the children) and
// components. A scene owns its root objects. Create objects with GameObject::Create.
class GameObject : public Tracked {
public:
    // Creates an active object under `parent`, or as a root of the active scene.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // Creates an object under `parent` or in `scene`, starting inactive when asked, so that its
    // components are set up before anything runs (templates are built this way).
    static GameObject& Create(std::string name, Transform* parent, Scene* scene, bool active);

    ~GameObject() override;

    const std::string& name() const { return objectName; }
    void SetName(std::string value) { objectName = std::move(value); }
    Transform& transform() { return ownTransform; }
    const Transform& transform() const { return ownTransform; }
    Scene* scene() const;

    bool activeSelf() const { return selfActive; }
    bool activeInHierarchy() const { return hierarchyActive; }
    void SetActive(bool value);

    template <class T, class... Args> T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying) {
                return t;
            }
        }
        return nullptr;
    }
    // This object, then its descendants depth first in hierarchy order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // Destroys at the end of the frame (an object, with its children, or one component).
    static void Destroy(GameObject* object);
    static void Destroy(Component* component);
    // Destroys at once.
    static void DestroyImmediate(GameObject* object);
    static void DestroyImmediate(Component* component);
    bool IsDestroyQueued() const { return destroyQueued; }

    // Moves a root object to the scene that survives scene loads.
    static void DontDestroyOnLoad(GameObject& object);
    // The first active object with this name in the loaded scenes, depth first.
    static GameObject* Find(std::string_view name);

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    friend class Engine;

    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void RefreshHierarchyActive(bool parentActive);
    void ActivateTree();
    void DeactivateTree();
    void DestroyTree();

    std::string objectName;
    Transform ownTransform;
    std::vector<std::unique_ptr<Component>> components;
    Scene* rootScene = nullptr; // set on roots only; children ask their root
    bool selfActive = true;
    bool hierarchyActive = false;
    bool destroyQueued = false;
    bool destroying = false;
};

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !hierarchyActive) {
        return nullptr;
    }
    if (T* mine = GetComponent<T>()) {
        return mine;
    }
    for (auto& child : ownTransform.children) {
        if (T* found = child->template GetComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !hierarchyActive) {
        return;
    }
    for (auto& c : components) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying) {
            out.push_back(t);
        }
    }
    for (auto& child : ownTransform.children) {
        child->GetComponentsInChildren(out, includeInactive);
    }
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &ownTransform; t; t = t->parent()) {
        if (T* found = t->gameObject().template GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

inline Transform& Component::transform() const {
    return owner->transform();
}

} // namespace engine
