/*
 * Searches a transform hierarchy by name or by slash-separated path, and builds such paths.
 * FindChildren goes through FindAllChildren, which keeps a flattened list of descendants per
 * parent in a shared cache. FindChildByPath and FindPathByChild walk the live hierarchy and never
 * touch that cache. ClearCache drops all the lists, so the next search collects them afresh.
 */
#include "kit/utils/TransformExtension.h"

#include <map>
#include <memory>

namespace kit {
namespace {

struct CachedChildren {
    std::weak_ptr<engine::Lifetime> parentLife; // a new object at a reused address is a miss
    std::vector<engine::Ref<engine::GameObject>> descendants;
};

std::map<const engine::Transform*, CachedChildren>& Cache() {
    static std::map<const engine::Transform*, CachedChildren> cache;
    return cache;
}

// Depth-first, each child before its own descendants. An inactive child is left out, but the walk
// still goes below it, so its active descendants are listed.
void GetAllChildren(engine::Transform& parent, std::vector<engine::Ref<engine::GameObject>>& out) {
    for (int i = 0; i < parent.childCount(); ++i) {
        engine::Transform* child = parent.GetChild(i);
        if (child->gameObject().activeSelf()) {
            out.emplace_back(&child->gameObject());
        }
        GetAllChildren(*child, out);
    }
}

} // namespace

// The list is collected on the first call for a parent and reused while that parent lives, so
// children added or switched on or off later show up only after ClearCache. A null parent gives an
// empty list.
std::vector<engine::Transform*> TransformExtension::FindAllChildren(engine::Transform* parent) {
    std::vector<engine::Transform*> result;
    if (!parent) {
        return result;
    }
    const auto& life = parent->gameObject().GetLifetime();
    auto it = Cache().find(parent);
    // The address alone does not identify the parent; the stored lifetime must also match,
    // otherwise the entry is rebuilt and overwritten.
    if (it == Cache().end() || it->second.parentLife.lock() != life) {
        CachedChildren entry{life, {}};
        GetAllChildren(*parent, entry.descendants);
        it = Cache().insert_or_assign(parent, std::move(entry)).first;
    }
    for (const auto& ref : it->second.descendants) {
        // Descendants destroyed since the list was collected are skipped.
        if (ref) {
            result.push_back(&ref->transform());
        }
    }
    return result;
}

// The first match in depth-first order wins when names repeat. Objects that were inactive when the
// list was collected are not found.
engine::Transform* TransformExtension::FindChildren(engine::Transform* parent,
                                                    std::string_view name) {
    for (engine::Transform* t : FindAllChildren(parent)) {
        if (t->gameObject().name() == name) {
            return t;
        }
    }
    return nullptr;
}

// Each segment is matched against direct children only, inactive ones included, and the first of
// equal names is taken. A segment without a match ends the walk with null. "a/" has an empty last
// segment, so it needs a child of "a" whose name is empty.
engine::Transform* TransformExtension::FindChildByPath(engine::Transform* parent,
                                                       std::string_view path) {
    engine::Transform* current = parent;
    std::size_t start = 0;
    while (current && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string_view segment = path.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        engine::Transform* next = nullptr;
        for (int i = 0; i < current->childCount() && !next; ++i) {
            if (current->GetChild(i)->gameObject().name() == segment) {
                next = current->GetChild(i);
            }
        }
        current = next;
        if (slash == std::string_view::npos) {
            break;
        }
        start = slash + 1;
    }
    return current;
}

std::string TransformExtension::FindPathByChild(engine::Transform* parent,
                                                engine::Transform* target) {
    if (!parent || !target) {
        return "";
    }
    std::string path = target->gameObject().name();
    // Names are put in front while climbing to the root: C under B under A gives "A/B/C".
    for (engine::Transform* t = target->parent(); t; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

void TransformExtension::ClearCache() {
    Cache().clear();
}

} // namespace kit
