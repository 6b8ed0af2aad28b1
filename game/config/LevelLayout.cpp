/*
 * Computes the world box around a transformed local box from its four corners, so rotation and
 * mirroring are covered.
 */
#include "game/config/LevelLayout.h"

#include <algorithm>

namespace game {

engine::Bounds WorldBox(const engine::Affine2D& localToWorld, const engine::Bounds& local) {
    engine::Vec3 lo = local.Min(), hi = local.Max();
    const engine::Vec3 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
    engine::Vec3 first = localToWorld.Apply(corners[0]);
    float x0 = first.x, x1 = first.x, y0 = first.y, y1 = first.y;
    for (const engine::Vec3& c : corners) {
        engine::Vec3 p = localToWorld.Apply(c);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Bounds hold a centre and half sizes: corners from 1 to 5 give centre 3 and extent 2.
    return {{(x0 + x1) / 2, (y0 + y1) / 2, localToWorld.tz}, {(x1 - x0) / 2, (y1 - y0) / 2, 0}};
}

} // namespace game
