/*
 * Places a sprite's local bounds in the world, as exact corners for drawing or as the box around
 * them.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

void SpriteRenderer::WorldCorners(const Affine2D& m, Vec2 out[4]) const {
    Bounds b = sprite ? sprite->bounds() : Bounds{};
    Vec3 lo = b.Min(), hi = b.Max();
    const Vec3 local[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
    for (int i = 0; i < 4; ++i) {
        out[i] = m.Apply(local[i]).XY();
    }
}

// A rotated sprite gets the larger upright box that encloses its four corners; depth is the
// transform's own, with no thickness.
Bounds SpriteRenderer::bounds() const {
    Affine2D m = transform().LocalToWorld();
    Vec2 c[4];
    WorldCorners(m, c);
    Rect r = BoundingRect(c);
    Vec2 centre = r.Center();
    return {{centre.x, centre.y, m.tz}, {r.width / 2, r.height / 2, 0}};
}

} // namespace engine
