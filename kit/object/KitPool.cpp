/*
 * Reuses game objects through stacks of spares keyed by prefab name. Objects given back under a
 * registered name go on their stack, and Instantiate takes from it before copying the prefab;
 * unregistered names get plain creation and destruction.
 */
#include "kit/object/KitPool.h"

#include "kit/object/KitResource.h"

namespace kit {

std::map<std::string, std::vector<engine::Ref<engine::GameObject>>>& KitPool::Pool() {
    static std::map<std::string, std::vector<engine::Ref<engine::GameObject>>> pool;
    return pool;
}

void KitPool::RegisterPool(const engine::Prefab& prefab) {
    // Registering again leaves the existing spares in place.
    Pool().try_emplace(prefab.name());
}

void KitPool::UnRegisterPool(const engine::Prefab& prefab) {
    // Drops the list without calling Destroy on the spares in it.
    Pool().erase(prefab.name());
}

void KitPool::UnRegisterAll() {
    Pool().clear();
}

bool KitPool::IsRegistered(const std::string& name) {
    return Pool().count(name) != 0;
}

std::size_t KitPool::SpareCount(const std::string& name) {
    auto it = Pool().find(name);
    if (it == Pool().end()) {
        return 0;
    }
    // Counts only references that still point to an object.
    return static_cast<std::size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const auto& r) { return r; }));
}

engine::GameObject& KitPool::Instantiate(const engine::Prefab& prefab) {
    if (auto it = Pool().find(prefab.name()); it != Pool().end()) {
        auto& stack = it->second;
        while (!stack.empty()) {
            engine::Ref<engine::GameObject> top = stack.back();
            stack.pop_back();
            // Spares may have been destroyed while stacked, for instance with their scene, so dead
            // or doomed ones are discarded until a usable one turns up.
            if (top && !top->IsDestroyQueued()) {
                top->SetActive(true);
                return *top;
            }
        }
    }
    engine::GameObject& copy = prefab.Instantiate();
    // Giving an object back finds its stack by object name, so the copy must carry the prefab's
    // exact name. An object renamed later is destroyed instead of pooled.
    copy.SetName(prefab.name());
    copy.SetActive(true);
    return copy;
}

engine::GameObject* KitPool::Instantiate(const std::string& path) {
    std::shared_ptr<engine::Prefab> prefab = KitResource::LoadInstance<engine::Prefab>(path);
    return prefab ? &Instantiate(*prefab) : nullptr;
}

std::vector<engine::Ref<engine::GameObject>>* KitPool::StackOrDestroy(engine::GameObject* object) {
    if (!object) {
        return nullptr;
    }
    auto it = Pool().find(object->name());
    if (it == Pool().end()) {
        engine::GameObject::Destroy(object);
        return nullptr;
    }
    return &it->second;
}

void KitPool::Destroy(engine::GameObject* object) {
    if (auto* stack = StackOrDestroy(object)) {
        object->SetActive(false);
        stack->emplace_back(object);
    }
}

// Parks the object out of the way but leaves it active, so its components keep running. Reuse does
// not restore the position; the caller has to set it.
void KitPool::Destroy2(engine::GameObject* object) {
    if (auto* stack = StackOrDestroy(object)) {
        object->transform().SetPosition(PARKED_POSITION);
        stack->emplace_back(object);
    }
}

} // namespace kit
