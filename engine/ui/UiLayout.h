#pragma once

#include "engine/core/Math.h"

#include <functional>

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

// Where the walk of a canvas placed one element. `toScreen` maps the element's local space to
// screen pixels (y up); `clip` is in screen pixels too.
struct UiNode {
    GameObject* object = nullptr;
    Affine2D toScreen;
    Rect localRect;
    float alpha = 1;
    bool clipped = false;
    Rect clip;
    bool blocksRaycasts = true;
    bool interactable = true;
    float canvasScale = 1;
    int drawableHeight = 0;
};

// Walks the active part of a canvas depth first in sibling order, which is draw order.
// Returning false from the visitor skips the element's children.
void WalkCanvas(Canvas& canvas, const std::function<bool(const UiNode&)>& visit);

// Lays out one element through its ancestors up to its canvas; false when it has no canvas.
bool ComputeUiNode(const GameObject& object, UiNode& out);

// Corners of a node's rect in screen pixels, clockwise from the top-left.
void NodeScreenCorners(const UiNode& node, Vec2 out[4]);
Rect NodeScreenBounds(const UiNode& node);
bool NodeContains(const UiNode& node, Vec2 screenPoint);

} // namespace engine
