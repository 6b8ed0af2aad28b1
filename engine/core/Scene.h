#pragma once

#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A loaded scene: a name and the root objects it owns.
class Scene {
public:
    explicit Scene(std::string name) : sceneName(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return sceneName; }
    int rootCount() const { return static_cast<int>(roots.size()); }
    GameObject& GetRoot(int index) const { return *roots[static_cast<std::size_t>(index)]; }
    // Destroys every root at once (scene unload).
    void Clear();

    template <class T> T* FindFirst(bool includeInactive) const {
        for (auto& root : roots) {
            if (T* found = root->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

private:
    friend class GameObject;
    friend class Transform;
    std::string sceneName;
    std::vector<std::unique_ptr<GameObject>> roots;
};

} // namespace engine
