/*
 * Converts a node's points and clip from y-up screen pixels to y-down drawable pixels.
 */
#include "engine/ui/UiDraw.h"

#include <cmath>

namespace engine {

Vec2 NodePointToDrawable(const UiNode& node, Vec2 n) {
    const Rect& r = node.localRect;
    Vec3 p = node.toScreen.Apply({r.x + n.x * r.width, r.y + n.y * r.height, 0});
    return {p.x, static_cast<float>(node.drawableHeight) - p.y};
}

ClipRect NodeClip(const UiNode& node) {
    ClipRect clip;
    if (!node.clipped) {
        return clip;
    }
    clip.enabled = true;
    clip.x = static_cast<int>(std::floor(node.clip.x));
    // The upper edge becomes the top: with a drawable height of 1000, a clip whose YMax is 900
    // starts at y = 100.
    clip.y =
        static_cast<int>(std::floor(static_cast<float>(node.drawableHeight) - node.clip.YMax()));
    clip.width = static_cast<int>(std::ceil(node.clip.width));
    clip.height = static_cast<int>(std::ceil(node.clip.height));
    return clip;
}

} // namespace engine
