#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Position, rotation about z (degrees) and scale of a GameObject, relative to its parent, and
// the hierarchy: a parent and ordered children, which the transform owns.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner; }

    Vec3 localPosition() const { return localPos; }
    void SetLocalPosition(Vec3 p) { localPos = p; }
    float localRotation() const { return localRot; }
    void SetLocalRotation(float degrees) { localRot = degrees; }
    Vec3 localScale() const { return localScl; }
    void SetLocalScale(Vec3 s) { localScl = s; }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    // World rotation about z, in degrees (the sum of the chain's rotations).
    float rotation() const;
    void SetRotation(float worldDegrees);
    // World scale as the product of the chain's scales (rotation ignored).
    Vec3 lossyScale() const;

    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().Apply(world); }

    Transform* parent() const { return parentTransform; }
    // Moves this object under `newParent` (nullptr: a root of its scene). With
    // worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    // The direct child with that name, or a path of names separated by "/".
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform& other) const;
    Transform& root();

    // Bumped on every hierarchy change below or at this transform; caches may compare it.
    static unsigned HierarchyVersion() { return hierarchyVersion; }

private:
    friend class GameObject;
    friend class Scene;

    std::vector<std::unique_ptr<GameObject>>& SiblingList() const;

    GameObject* owner;
    Transform* parentTransform = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    Vec3 localPos;
    float localRot = 0;
    Vec3 localScl{1, 1, 1};
    static inline unsigned hierarchyVersion = 0;
};

} // namespace engine
