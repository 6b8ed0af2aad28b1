/*
 * Draws a sprite or a plain colour as one quad, or as a triangle fan for a radial fill. Shapes are
 * worked out in normalised rect coordinates, with (0, 0) at the bottom-left. Each such point
 * yields both the vertex position and its UV, so a partial fill crops the sprite instead of
 * squeezing it.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vec2 UV(const Sprite* sprite, Vec2 n) {
    // Without a sprite the vertical axis is flipped: the top edge, n.y = 1, gets v = 0.
    return sprite ? sprite->UVAt(n) : Vec2{n.x, 1 - n.y};
}

// The normalised sub-rectangle a linear fill keeps.
void LinearFillRange(FillMethod method, int origin, float amount, Vec2& lo, Vec2& hi) {
    lo = {0, 0};
    hi = {1, 1};
    float& l = method == FillMethod::Horizontal ? lo.x : lo.y;
    float& h = method == FillMethod::Horizontal ? hi.x : hi.y;
    // An amount of 0.3 keeps 0.7 to 1 from origin 1, and 0 to 0.3 from any other origin.
    if (origin == 1) {
        l = 1 - amount;
    } else {
        h = amount;
    }
}

// A point on the unit square's outline ([-1, 1] on both axes) in the direction `angle`.
Vec2 OnSquare(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    // Dividing by the larger part pushes the point out to an edge: at 30 degrees (0.87, 0.5)
    // becomes (1, 0.58). One part is always at least about 0.7, so this never divides by zero.
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

} // namespace

void Image::SetNativeSize() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt || !sprite) {
        return;
    }
    float reference = 100;
    if (auto* canvas = gameObject().GetComponentInParent<Canvas>()) {
        reference = canvas->referencePixelsPerUnit;
    }
    // At a reference of 100, a 200x100 sprite with 50 pixels per unit becomes 400x200.
    float scale = reference / sprite->pixelsPerUnit();
    Rect r = sprite->rect();
    // The anchors must coincide for sizeDelta to be the size itself and not an addition to the
    // span between them.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {r.width * scale, r.height * scale};
}

void Image::Populate(RenderList& list, const UiNode& node) const {
    Color tint = color;
    tint.a *= node.alpha;
    const Sprite* s = sprite.get();
    const auto& texture = sprite ? sprite->texture() : nullptr;
    if (type == ImageType::Filled && fillMethod == FillMethod::Radial360) {
        PopulateRadial(list, node, tint);
        return;
    }
    Vec2 lo{0, 0}, hi{1, 1};
    if (type == ImageType::Filled) {
        float amount = Clamp01(fillAmount);
        if (amount <= 0) {
            return;
        }
        LinearFillRange(fillMethod, fillOrigin, amount, lo, hi);
    }
    const Vec2 n[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
    Vec2 corners[4], uvs[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = NodePointToDrawable(node, n[i]);
        uvs[i] = UV(s, n[i]);
    }
    list.AddQuad(texture, corners, uvs, tint, material, NodeClip(node));
}

void Image::PopulateRadial(RenderList& list, const UiNode& node, Color tint) const {
    float amount = Clamp01(fillAmount);
    if (amount <= 0) {
        return;
    }
    constexpr float PI = 3.14159265358979f;
    // Origins bottom, right, top, left as angles; clockwise fills turn towards negative angles.
    const float starts[4] = {-PI / 2, 0, PI / 2, PI};
    float start = starts[std::clamp(fillOrigin, 0, 3)];
    float sweep = amount * 2 * PI * (fillClockwise ? -1.0f : 1.0f);
    // A full turn needs seven vertices: the centre, the start, four corners and the end.
    RenderVertex fan[8];
    int count = 0;
    auto add = [&](Vec2 square) {
        Vec2 n{(square.x + 1) / 2, (square.y + 1) / 2};
        fan[count++] = {NodePointToDrawable(node, n), tint, UV(sprite.get(), n)};
    };
    fan[count++] = {NodePointToDrawable(node, {0.5f, 0.5f}), tint, UV(sprite.get(), {0.5f, 0.5f})};
    add(OnSquare(start));
    // The square's corners sit at odd multiples of 45 degrees; walk those inside the sweep in
    // the sweep's direction.
    float dir = sweep < 0 ? -1.0f : 1.0f;
    float step = PI / 2;
    // Filling clockwise from the bottom, start is -90 degrees and this gives -135, the bottom-left
    // corner. An amount of 0.25 sweeps 90 degrees, so that corner is added, the next at -225 is
    // not, and the fan ends at -180, the middle of the left edge.
    float corner = PI / 4 + step * std::floor((start - PI / 4) / step); // last one before start
    if (dir > 0) {
        corner += step;
    }
    // The limit of 7 keeps a slot free for the end point should rounding let one more corner
    // through.
    for (; (corner - start) * dir < std::fabs(sweep) && count < 7; corner += dir * step) {
        add(OnSquare(corner));
    }
    add(OnSquare(start + sweep));
    list.AddFan(sprite ? sprite->texture() : nullptr, fan, count, material, NodeClip(node));
}

} // namespace engine
