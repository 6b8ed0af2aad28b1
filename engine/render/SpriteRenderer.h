#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderList.h"

#include <memory>

namespace engine {

class Sprite;

// Draws a sprite in the world at its object's transform, tinted by `color`. Lower sorting
// orders draw first; equal orders draw in hierarchy order. The Grey material draws the sprite
// desaturated (a legendary level's cats before they are found).
class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color;
    int sortingOrder = 0;
    RenderMaterial material = RenderMaterial::Default;

    // World-space axis-aligned bounds of the drawn sprite (empty at the position without one).
    Bounds bounds() const;
    // The sprite's corners in world space, clockwise from the top-left.
    void WorldCorners(const Affine2D& localToWorld, Vec2 out[4]) const;

protected:
    bool WantsUpdate() const override { return false; }
};

} // namespace engine
