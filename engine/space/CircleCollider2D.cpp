/*
 * Tests points against a circle in world space and gives its bounding box, both from the same
 * centre and scaled radius.
 */
#include "engine/space/CircleCollider2D.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The lengths of the transformed unit axes, which rotation leaves unchanged: scales 2 and 3 give
// 3, so radius 0.5 becomes 1.5.
float RadiusScale(const Affine2D& m) {
    float sx = std::sqrt(m.a * m.a + m.b * m.b);
    float sy = std::sqrt(m.c * m.c + m.d * m.d);
    return std::max(sx, sy);
}

} // namespace

bool CircleCollider2D::Contains(const Affine2D& m, Vec2 p) const {
    Vec3 c = m.Apply(Vec3(offset));
    float r = radius * RadiusScale(m);
    float dx = p.x - c.x, dy = p.y - c.y;
    return dx * dx + dy * dy <= r * r;
}

Bounds CircleCollider2D::bounds() const {
    Affine2D m = transform().LocalToWorld();
    Vec3 c = m.Apply(Vec3(offset));
    float r = radius * RadiusScale(m);
    return {{c.x, c.y, c.z}, {r, r, 0}};
}

} // namespace engine
