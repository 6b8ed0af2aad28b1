#pragma once

#include "engine/space/Collider2D.h"

namespace engine {

// A rectangle of `size` centred on `offset`, both in local units.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

    bool Contains(const Affine2D& localToWorld, Vec2 worldPoint) const override;
    Bounds bounds() const override;
};

} // namespace engine
