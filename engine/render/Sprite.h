#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace engine {

class Texture;

// A region of a texture shown in the world or on a canvas. `rect` is in texture pixels from the
// top-left; `pivot` is normalised over the rect with (0, 0) at its bottom-left; a world sprite
// is rect size / pixelsPerUnit units large.
class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                          float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                          float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});

    const std::shared_ptr<Texture>& texture() const { return tex; }
    Rect rect() const { return region; }
    float pixelsPerUnit() const { return ppu; }
    Vec2 pivot() const { return pivotPoint; }
    std::string name;

    // Size in world units.
    Vec2 size() const { return {region.width / ppu, region.height / ppu}; }
    // Local bounds around the pivot, in world units.
    Bounds bounds() const;
    // UVs of the rect's corners clockwise from the top-left (0..1 over the texture, v down).
    void CornerUVs(Vec2 out[4]) const;
    // The UV of a point given normalised over the rect, (0, 0) at its bottom-left.
    Vec2 UVAt(Vec2 normalised) const;

private:
    std::shared_ptr<Texture> tex;
    Rect region;
    float ppu = 100;
    Vec2 pivotPoint{0.5f, 0.5f};
};

} // namespace engine
