#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"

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

// Delivers the frame's touches to the UI: a finger going down over the top-most raycast target
// sends OnPointerDown to its handler; lifting sends OnPointerUp to that same handler and, when
// the finger is still over it, OnPointerClick. A cancelled finger only sends OnPointerUp.
// Elements in non-interactable canvas groups are hit (they block what lies below) but get no
// events.
class EventSystem : public EngineSystem {
public:
    static EventSystem& Current();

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
    };
    Component* HandlerFor(Graphic* hit, bool& interactable);

    std::vector<Press> presses;
    bool hasPointer = false;
    Vec2 lastPointer;
    bool lastInteractable = true;
};

} // namespace engine
