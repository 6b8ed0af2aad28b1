#pragma once

#include "engine/space/Collider2D.h"

namespace engine {

// A circle of `radius` around `offset`, in local units. A non-uniform scale scales the radius by
// the larger of the two axis scales, so the circle stays round.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    bool Contains(const Affine2D& localToWorld, Vec2 worldPoint) const override;
    Bounds bounds() const override;
};

} // namespace engine
