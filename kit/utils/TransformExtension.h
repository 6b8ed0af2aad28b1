#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Lookups in the scene hierarchy by name and by path.
class TransformExtension {
public:
    // The descendants of `parent`: each active child, then (active or not) its own descendants
    // walked the same way. Cached per parent until ClearCache(), even when the hierarchy
    // changes; descendants destroyed since are left out rather than handed out dangling.
    static std::vector<engine::Transform*> FindAllChildren(engine::Transform* parent);
    // The first descendant of FindAllChildren with exactly that name, or null.
    static engine::Transform* FindChildren(engine::Transform* parent, std::string_view name);
    // T of `parent` when it has one, then T of each descendant that has one, in descendant order.
    template <class T> static std::vector<T*> GetAllComponent(engine::Transform* parent) {
        std::vector<T*> out;
        if (!parent) {
            return out;
        }
        if (T* own = parent->gameObject().GetComponent<T>()) {
            out.push_back(own);
        }
        for (engine::Transform* child : FindAllChildren(parent)) {
            if (T* c = child->gameObject().GetComponent<T>()) {
                out.push_back(c);
            }
        }
        return out;
    }
    // Splits `path` at "/" and descends one direct child per segment; null once one is missing.
    static engine::Transform* FindChildByPath(engine::Transform* parent, std::string_view path);
    // The names from the topmost ancestor of `target` down to `target`, joined by "/"; empty
    // when either is null.
    static std::string FindPathByChild(engine::Transform* parent, engine::Transform* target);
    static void ClearCache();
};

} // namespace kit
