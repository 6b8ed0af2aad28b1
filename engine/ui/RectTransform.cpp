/*
 * Converts between the ways of stating a UI element's place: corner offsets, sizes, and the
 * rectangle that anchors, pivot and sizeDelta give inside a parent. Place does the arithmetic for
 * a given parent, while the queries ask ComputeUiNode for the layout and fall back to the
 * element's own fields when it fails.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void RectTransform::SetOffsetMin(Vec2 value) {
    // Read before sizeDelta changes, since offsetMax is computed from it.
    Vec2 max = offsetMax();
    sizeDelta = max - value;
    anchoredPosition = value + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 min = offsetMin();
    sizeDelta = value - min;
    anchoredPosition = min + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::SetSizeWithCurrentAnchors(bool vertical, float size) {
    UiNode node;
    float parentSize = 0;
    // Without a laid-out parent, parentSize stays 0 and sizeDelta becomes the size itself.
    if (Transform* p = transform().parent(); p && ComputeUiNode(p->gameObject(), node)) {
        parentSize = vertical ? node.localRect.height : node.localRect.width;
    }
    if (vertical) {
        sizeDelta.y = size - parentSize * (anchorMax.y - anchorMin.y);
    } else {
        sizeDelta.x = size - parentSize * (anchorMax.x - anchorMin.x);
    }
}

RectTransform::Placement RectTransform::Place(const Rect& parent) const {
    Vec2 lo{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    Vec2 hi{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    // In a parent 400 wide at x 0, anchors 0 and 1 with sizeDelta.x -20 and a centred pivot give
    // width 380 and the pivot at 200.
    Vec2 area = hi - lo;
    Vec2 size = area + sizeDelta;
    Vec2 pivotPosition = lo + Vec2{area.x * pivot.x, area.y * pivot.y} + anchoredPosition;
    return {pivotPosition, {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y}};
}

Rect RectTransform::rect() const {
    UiNode node;
    if (ComputeUiNode(gameObject(), node)) {
        return node.localRect;
    }
    return Place({}).rect;
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
    UiNode node;
    if (!ComputeUiNode(gameObject(), node)) {
        node.localRect = Place({}).rect;
    }
    NodeScreenCorners(node, out);
}

Rect RectTransform::ScreenRect() const {
    UiNode node;
    if (!ComputeUiNode(gameObject(), node)) {
        node.localRect = Place({}).rect;
    }
    return NodeScreenBounds(node);
}

Vec2 RectTransform::ScreenPosition() const {
    UiNode node;
    if (!ComputeUiNode(gameObject(), node)) {
        return anchoredPosition;
    }
    // The pivot is the origin of local space, so the translation is where it lands on screen.
    return {node.toScreen.tx, node.toScreen.ty};
}

} // namespace engine
