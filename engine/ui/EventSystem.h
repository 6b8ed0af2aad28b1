#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/input/Touch.h"

#include <vector>

namespace engine {

class Component;
class GameObject;
class Graphic;

struct PointerEventData {
    int fingerId = 0;
    Vec2 position;      // screen pixels, y up
    Vec2 pressPosition; // where the finger went down
    GameObject* hit = nullptr;
    Vec2 delta;            // drags: the movement since the last drag event
    float scrollDelta = 0; // scrolls: wheel notches, positive away from the user
};

// Implemented by components that take pointer events. The event goes to the first handler on
// the hit element or its ancestors, so a button receives the presses on its label and icon.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
};

// Implemented by scrolling containers. A press whose hit element has a drag handler among its
// ancestors becomes a drag once the finger has moved DRAG_THRESHOLD pixels: the pressed element
// then gets OnPointerUp and never a click, and the drag handler gets the drag events.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

// Takes the mouse wheel over the element or its descendants.
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(const PointerEventData&) {}
};

// Delivers the frame's touches to the UI: a finger going down over the top-most raycast target
// sends OnPointerDown to its handler; lifting sends OnPointerUp to that same handler and, when
// the finger is still over it, OnPointerClick. A cancelled finger only sends OnPointerUp.
// Elements in non-interactable canvas groups are hit (they block what lies below) but get no
// events. The wheel's synthetic pinch fingers are not presses; the wheel itself goes to the
// scroll handler under the pointer.
class EventSystem : public EngineSystem {
public:
    static EventSystem& Current();

    // How far (screen pixels) a finger moves before its press turns into a drag.
    static constexpr float DRAG_THRESHOLD = 12;

    int Order() const override { return -100; }
    void PreUpdate() override;

    // The top-most raycast target under a screen point, or null.
    Graphic* Raycast(Vec2 screenPoint);
    bool IsPointerOverUI(Vec2 screenPoint) { return Raycast(screenPoint) != nullptr; }
    // Over any finger of this frame, or the last place a pointer was.
    bool IsPointerOverUI();

private:
    struct Press {
        int fingerId;
        Ref<Component> handler;
        Vec2 pressPosition;
        Ref<Component> dragHandler;
        Vec2 lastPosition;
        bool dragging = false;
    };
    Component* HandlerFor(Graphic* hit, bool& interactable);
    void PressBegan(const Touch& t);
    void PressMoved(Press& press, const Touch& t);
    void PressFinished(const Touch& t);
    void BeginDrag(Press& press, const Touch& t);
    void RouteScroll();

    std::vector<Press> presses;
    bool hasPointer = false;
    Vec2 lastPointer;
    bool lastInteractable = true;
};

} // namespace engine
