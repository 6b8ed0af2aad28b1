#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/resources/Prefab.h"

#include <map>
#include <string>
#include <vector>

namespace kit {

// Recycles scene objects made from templates, by template name. Only registered names are
// pooled; returning an object of another name destroys it. Stacks are last in, first out. A
// spare object destroyed while it waits (say, by a scene load) is skipped, never handed out.
class KitPool {
public:
    static constexpr engine::Vec3 PARKED_POSITION{99999, 99999, 99999};

    static void RegisterPool(const engine::Prefab& prefab);
    // Removes the name and its stack; the spare objects are left as they are.
    static void UnRegisterPool(const engine::Prefab& prefab);
    static void UnRegisterAll();
    static bool IsRegistered(const std::string& name);
    static std::size_t SpareCount(const std::string& name);

    // A spare object of the template's name, activated, or a new copy named exactly like the
    // template (so it maps back to its pool).
    static engine::GameObject& Instantiate(const engine::Prefab& prefab);
    // The template at `path` through KitResource (which raises its error when it is missing).
    static engine::GameObject* Instantiate(const std::string& path);
    template <class T> static T* Instantiate(const engine::Prefab& prefab) {
        return Instantiate(prefab).GetComponent<T>();
    }
    template <class T> static T* Instantiate(const std::string& path) {
        engine::GameObject* object = Instantiate(path);
        return object ? object->GetComponent<T>() : nullptr;
    }

    // Deactivates and keeps the object when its name is registered; destroys it otherwise.
    static void Destroy(engine::GameObject* object);
    // Like Destroy, but moves the object out of sight to PARKED_POSITION instead of
    // deactivating it.
    static void Destroy2(engine::GameObject* object);

private:
    static std::map<std::string, std::vector<engine::Ref<engine::GameObject>>>& Pool();
    // The stack of the object's pool; null (after destroying it) when its name is not registered.
    static std::vector<engine::Ref<engine::GameObject>>* StackOrDestroy(engine::GameObject* object);
};

} // namespace kit
