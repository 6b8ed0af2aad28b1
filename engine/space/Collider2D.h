#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A 2D hit area sized in its object's local space and moved, rotated and scaled with it. Only
// colliders that are enabled on objects active in the hierarchy take part in queries.
class Collider2D : public Component {
public:
    Vec2 offset;

    // Whether the world point lies inside, given the object's local-to-world transform.
    virtual bool Contains(const Affine2D& localToWorld, Vec2 worldPoint) const = 0;
    bool OverlapPoint(Vec2 worldPoint) const;
    // World-space axis-aligned box around the area.
    virtual Bounds bounds() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    friend class Physics2D;
    int slot = -1; // index in the physics system's list while registered
};

} // namespace engine
