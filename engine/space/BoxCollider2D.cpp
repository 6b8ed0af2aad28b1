#include "engine/space/BoxCollider2D.h"

#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {

bool BoxCollider2D::Contains(const Affine2D& m, Vec2 p) const {
    float det = m.a * m.d - m.b * m.c;
    if (det == 0) {
        return false; // scaled flat: covers no area
    }
    // The point in local space, by the inverse of the 2x2 part.
    float dx = p.x - m.tx, dy = p.y - m.ty;
    float lx = (m.d * dx - m.c * dy) / det - offset.x;
    float ly = (-m.b * dx + m.a * dy) / det - offset.y;
    return std::fabs(lx) <= size.x * 0.5f && std::fabs(ly) <= size.y * 0.5f;
}

Bounds BoxCollider2D::bounds() const {
    Affine2D m = transform().LocalToWorld();
    Vec3 c = m.Apply(Vec3(offset));
    Vec2 ex = m.ApplyVector({size.x * 0.5f, 0});
    Vec2 ey = m.ApplyVector({0, size.y * 0.5f});
    return {{c.x, c.y, c.z},
            {std::fabs(ex.x) + std::fabs(ey.x), std::fabs(ex.y) + std::fabs(ey.y), 0}};
}

} // namespace engine
