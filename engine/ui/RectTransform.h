#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Where a UI element sits in its parent's rectangle. The anchors (normalised over the parent)
// give a reference area; `sizeDelta` is the element's size minus the area's size, and
// `anchoredPosition` is the pivot's offset from the anchor point at `pivot` inside the area.
// The object's Transform adds its local rotation and scale about the pivot; its local position
// is not used for UI placement. Units are canvas units (reference pixels).
class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The lower-left corner relative to the lower-left anchor, and the upper-right one relative
    // to the upper-right anchor. Setting one keeps the other corner in place.
    Vec2 offsetMin() const {
        return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
    }
    Vec2 offsetMax() const {
        return anchoredPosition + Vec2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
    }
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    // Anchors at the parent's corners and zero offsets: the element fills its parent.
    void StretchToParent();
    void SetSizeWithCurrentAnchors(bool vertical, float size);

    struct Placement {
        Vec2 pivotPosition; // in the parent's local space
        Rect rect;          // in this element's local space (the pivot is the origin)
    };
    Placement Place(const Rect& parentRect) const;

    // This element's rectangle in its own local space, laid out through its canvas.
    Rect rect() const;
    // Its corners in screen pixels (y up), clockwise from the top-left.
    void GetScreenCorners(Vec2 out[4]) const;
    Rect ScreenRect() const;
    Vec2 ScreenPosition() const;

protected:
    bool WantsUpdate() const override { return false; }
};

} // namespace engine
