#include "engine/core/Scene.h"

namespace engine {

Scene::~Scene() {
    Clear();
}

void Scene::Clear() {
    // One root at a time from the back: a root's OnDestroy may destroy other roots.
    while (!roots.empty()) {
        GameObject* last = roots.back().get();
        GameObject::DestroyImmediate(last);
        if (!roots.empty() && roots.back().get() == last) {
            roots.pop_back(); // was already being destroyed by a callback higher up
        }
    }
}

} // namespace engine
