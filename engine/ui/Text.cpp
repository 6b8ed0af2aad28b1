/*
 * Turns a text element into one text draw for the backend, with its rect as a y-down pixel box and
 * its font size converted from canvas units.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Text::Populate(RenderList& list, const UiNode& node) const {
    if (text.empty()) {
        return;
    }
    Vec2 a = NodePointToDrawable(node, {0, 1});
    Vec2 b = NodePointToDrawable(node, {1, 0});
    const Affine2D& m = node.toScreen;
    // The matrix scales the font too: with c = 0 and d = 2, size 36 is drawn at 72.
    float scale = std::sqrt(m.c * m.c + m.d * m.d);
    TextDraw draw;
    draw.text = text;
    draw.fontPath = font;
    draw.fontSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
    draw.color = color;
    draw.color.a *= node.alpha;
    draw.box = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    draw.alignH = alignH;
    draw.alignV = alignV;
    draw.wrap = wrap;
    list.AddText(std::move(draw), NodeClip(node));
}

} // namespace engine
