/*
 * Composes local position, rotation and scale up the parent chain to answer in world space, and
 * converts world values back to local ones when they are set. Nothing is cached, so a world-space
 * read walks the current chain up to its root. An object is owned by one list, its parent's
 * children or its scene's roots. Reordering and reparenting move that owning pointer within or
 * between lists and bump the shared hierarchy version.
 */
#include "engine/core/Transform.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Affine2D Transform::LocalToWorld() const {
    Affine2D local = Affine2D::FromTRS(localPos, localRot, localScl);
    // The parent's matrix stands on the left so that the local transform applies to a point first.
    return parentTransform ? parentTransform->LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
    Affine2D m = LocalToWorld();
    return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vec3 world) {
    localPos = parentTransform ? parentTransform->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    return localRot + (parentTransform ? parentTransform->rotation() : 0.0f);
}

void Transform::SetRotation(float worldDegrees) {
    // With the parent at 30 degrees, a world rotation of 90 is stored as 60; the result is not
    // wrapped to one turn.
    localRot = worldDegrees - (parentTransform ? parentTransform->rotation() : 0.0f);
}

Vec3 Transform::lossyScale() const {
    return parentTransform ? Vec3::Scale(parentTransform->lossyScale(), localScl) : localScl;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    return &children[static_cast<std::size_t>(index)]->transform();
}

// Consumes one name per pass: for "a/b" it finds child "a", drops "a/", then looks for "b" under
// it. The first of several siblings with the same name is taken, without trying the others if the
// rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (current) {
        std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : current->children) {
            if (child->name() == segment) {
                next = &child->transform();
                break;
            }
        }
        if (!next || slash == std::string_view::npos) {
            return const_cast<Transform*>(next);
        }
        current = next;
        path.remove_prefix(slash + 1);
    }
    return nullptr;
}

std::vector<std::unique_ptr<GameObject>>& Transform::SiblingList() const {
    if (parentTransform) {
        return parentTransform->children;
    }
    return owner->scene()->roots;
}

int Transform::GetSiblingIndex() const {
    auto& list = SiblingList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == owner) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    int from = GetSiblingIndex();
    if (from < 0 || list.empty()) {
        return;
    }
    int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (from == to) {
        return;
    }
    auto first = list.begin();
    if (from < to) {
        // Moving 1 to 3 turns A B C D into A C D B; the items passed over keep their order.
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    ++hierarchyVersion;
}

// The walk starts at this transform, so it is true for the transform itself too, which lets
// SetParent refuse self-parenting.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parentTransform) {
        if (t == &other) {
            return true;
        }
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parentTransform) {
        t = t->parentTransform;
    }
    return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) {
        return;
    }
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("SetParent: cannot move '" + owner->name() + "' under its own descendant '" +
                   newParent->gameObject().name() + "'");
        return;
    }
    // The world values come from the parent chain, so they must be read before the old parent is
    // unlinked.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    Scene* scene = owner->scene();

    // SiblingList follows parentTransform, so the old list has to be fetched before that pointer
    // changes.
    auto& from = SiblingList();
    auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == owner; });
    // Holding ownership here keeps the object alive while its emptied slot is erased.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);

    parentTransform = newParent;
    if (newParent) {
        owner->rootScene = nullptr;
        newParent->children.push_back(std::move(self));
    } else {
        owner->rootScene = scene;
        scene->roots.push_back(std::move(self));
    }
    ++hierarchyVersion;

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under parent scale 2 gives local 3; on a zero parent axis the world value
        // is stored undivided.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        localScl = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    owner->RefreshHierarchyActive(newParent ? newParent->gameObject().activeInHierarchy() : true);
}

} // namespace engine
