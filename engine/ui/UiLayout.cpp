/*
 * Computes where UI elements land on screen, starting at a canvas's root node and deriving each
 * child's node from its parent's. Transform, clip, alpha and input flags accumulate downwards, so
 * a node can only be computed after its ancestors. WalkCanvas does this top-down for a whole
 * canvas, while ComputeUiNode climbs from one element to its root canvas and replays the same
 * steps back down. The corner, bounds and hit-test helpers read a finished node.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {

Affine2D ElementMatrix(const Transform& t, Vec2 pivotPosition) {
    Vec3 s = t.localScale();
    if (t.localRotation() == 0) {
        return {s.x, 0, 0, s.y, pivotPosition.x, pivotPosition.y, 1, 0};
    }
    return Affine2D::FromTRS(Vec3(pivotPosition), t.localRotation(), s);
}

// Rects that do not overlap give zero width or height, never a negative size: spans 0..10 and
// 20..30 start at 20 with width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

UiNode RootNode(Canvas& canvas) {
    UiNode n;
    n.object = &canvas.gameObject();
    float s = canvas.scaleFactor();
    n.toScreen = {s, 0, 0, s, 0, 0, 1, 0};
    n.localRect = canvas.rect();
    n.canvasScale = s;
    n.drawableHeight = Screen::height();
    return n;
}

// The node of `object` placed inside `parent`, with its group and mask applied.
UiNode ChildNode(const UiNode& parent, GameObject& object) {
    // Starting from a copy of the parent passes on whatever is not overridden below, including the
    // canvas scale, the drawable height and, without a RectTransform, the parent's rect.
    UiNode n = parent;
    n.object = &object;
    const Transform& t = object.transform();
    RectTransform* rt = nullptr;
    CanvasGroup* group = nullptr;
    bool masks = false;
    for (const auto& c : object.Components()) {
        if (auto* r = dynamic_cast<RectTransform*>(c.get())) {
            rt = r;
        } else if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
            // A disabled group counts as absent and does not replace an enabled one found earlier.
            group = g->enabled() ? g : group;
        } else if (dynamic_cast<RectMask*>(c.get())) {
            masks = masks || c->enabled();
        }
    }
    if (rt) {
        RectTransform::Placement p = rt->Place(parent.localRect);
        n.toScreen = parent.toScreen * ElementMatrix(t, p.pivotPosition);
        n.localRect = p.rect;
    } else {
        n.toScreen = parent.toScreen * ElementMatrix(t, t.localPosition().XY());
    }
    if (group) {
        // Alphas multiply down the tree: a 0.5 group inside a 0.5 group draws at 0.25. The flags
        // below can only be turned off, so a child cannot undo a parent's block.
        n.alpha *= group->alpha;
        n.blocksRaycasts = n.blocksRaycasts && group->blocksRaycasts;
        n.interactable = n.interactable && group->interactable;
    }
    if (masks) {
        // Needs the transform and rect set above. The bounds are axis-aligned, so a rotated mask
        // clips to the box around it.
        Rect b = NodeScreenBounds(n);
        n.clip = n.clipped ? Intersect(n.clip, b) : b;
        n.clipped = true;
    }
    return n;
}

void WalkChildren(const UiNode& node, const std::function<bool(const UiNode&)>& visit) {
    Transform& t = node.object->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        GameObject& child = t.GetChild(i)->gameObject();
        if (!child.activeInHierarchy()) {
            continue;
        }
        UiNode n = ChildNode(node, child);
        if (visit(n)) {
            WalkChildren(n, visit);
        }
    }
}

} // namespace

void WalkCanvas(Canvas& canvas, const std::function<bool(const UiNode&)>& visit) {
    UiNode root = RootNode(canvas);
    if (visit(root)) {
        WalkChildren(root, visit);
    }
}

// Inactive objects are laid out too, unlike in WalkCanvas. On failure `out` is left untouched.
bool ComputeUiNode(const GameObject& object, UiNode& out) {
    std::vector<GameObject*> chain;
    Canvas* canvas = nullptr;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        if (auto* c = o.GetComponent<Canvas>(); c && c->IsRootCanvas()) {
            canvas = c;
            break;
        }
        chain.push_back(&o);
    }
    if (!canvas) {
        return false;
    }
    out = RootNode(*canvas);
    // The chain was gathered from the element upwards, so it is replayed in reverse to place
    // parents first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out = ChildNode(out, **it);
    }
    return true;
}

void NodeScreenCorners(const UiNode& node, Vec2 out[4]) {
    const Rect& r = node.localRect;
    const Vec3 local[4] = {{r.x, r.YMax()}, {r.XMax(), r.YMax()}, {r.XMax(), r.y}, {r.x, r.y}};
    for (int i = 0; i < 4; ++i) {
        out[i] = node.toScreen.Apply(local[i]).XY();
    }
}

Rect NodeScreenBounds(const UiNode& node) {
    Vec2 c[4];
    NodeScreenCorners(node, c);
    return BoundingRect(c);
}

bool NodeContains(const UiNode& node, Vec2 p) {
    if (node.clipped && !node.clip.Contains(p)) {
        return false;
    }
    const Affine2D& m = node.toScreen;
    // An element scaled to zero has no inverse matrix and contains no point.
    if (m.a * m.d - m.b * m.c == 0) {
        return false;
    }
    Vec2 local = m.Inverse().Apply(Vec3(p)).XY();
    return node.localRect.Contains(local);
}

} // namespace engine
