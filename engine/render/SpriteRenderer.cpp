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

Bounds SpriteRenderer::bounds() const {
    Affine2D m = transform().LocalToWorld();
    Vec2 c[4];
    WorldCorners(m, c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {{(x0 + x1) / 2, (y0 + y1) / 2, m.tz}, {(x1 - x0) / 2, (y1 - y0) / 2, 0}};
}

} // namespace engine
