/*
 * Builds sprites over a texture region and converts between that region's pixels, world units and
 * UVs.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect,
                                       float pixelsPerUnit, Vec2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->name = texture ? texture->name() : std::string();
    s->tex = std::move(texture);
    s->region = rect;
    // A positive value here keeps size() from dividing by zero.
    s->ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    s->pivotPoint = pivot;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                       Vec2 pivot) {
    Rect whole;
    if (texture) {
        whole = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    }
    return Create(std::move(texture), whole, pixelsPerUnit, pivot);
}

// A 200 x 100 pixel rect at 100 pixels per unit with pivot (0, 0) has size 2 x 1, so its centre is
// (1, 0.5) and its half extents are the same.
Bounds Sprite::bounds() const {
    Vec2 s = size();
    Vec3 center{(0.5f - pivotPoint.x) * s.x, (0.5f - pivotPoint.y) * s.y, 0};
    return {center, {s.x / 2, s.y / 2, 0}};
}

// The input's y runs up and v runs down, hence 1 - n.y. Without a texture the divisor is 1.
Vec2 Sprite::UVAt(Vec2 n) const {
    float tw = tex && tex->width() > 0 ? static_cast<float>(tex->width()) : 1;
    float th = tex && tex->height() > 0 ? static_cast<float>(tex->height()) : 1;
    return {(region.x + n.x * region.width) / tw, (region.y + (1 - n.y) * region.height) / th};
}

void Sprite::CornerUVs(Vec2 out[4]) const {
    out[0] = UVAt({0, 1});
    out[1] = UVAt({1, 1});
    out[2] = UVAt({1, 0});
    out[3] = UVAt({0, 0});
}

} // namespace engine
