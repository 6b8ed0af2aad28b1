#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>

namespace engine {

namespace {

struct Hit {
    Graphic* graphic = nullptr;
    bool interactable = true;
};

Hit RaycastAll(Vec2 p) {
    static thread_local std::vector<Canvas*> canvases;
    Canvas::CollectRootCanvases(canvases);
    Hit top;
    for (Canvas* canvas : canvases) {
        WalkCanvas(*canvas, [&](const UiNode& node) {
            if (!node.blocksRaycasts) {
                return false;
            }
            auto* g = node.object->GetComponent<Graphic>();
            if (g && g->enabled() && g->raycastTarget && NodeContains(node, p)) {
                top = {g, node.interactable}; // later in draw order lies on top
            }
            return true;
        });
    }
    return top;
}

} // namespace

EventSystem& EventSystem::Current() {
    return Engine::Current().System<EventSystem>();
}

Graphic* EventSystem::Raycast(Vec2 screenPoint) {
    Hit hit = RaycastAll(screenPoint);
    lastInteractable = hit.interactable;
    return hit.graphic;
}

bool EventSystem::IsPointerOverUI() {
    const auto& touches = Input::Current().Touches();
    for (const auto& t : touches) {
        if (IsPointerOverUI(t.position)) {
            return true;
        }
    }
    return touches.empty() && hasPointer && IsPointerOverUI(lastPointer);
}

Component* EventSystem::HandlerFor(Graphic* hit, bool& interactable) {
    if (!hit || !interactable) {
        return nullptr;
    }
    for (Transform* t = &hit->transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject().Components()) {
            if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) {
                return c.get();
            }
        }
    }
    return nullptr;
}

void EventSystem::PreUpdate() {
    for (const Touch& t : Input::Current().Touches()) {
        hasPointer = true;
        lastPointer = t.position;
        if (t.phase == TouchPhase::Began) {
            Hit hit = RaycastAll(t.position);
            Component* handler = HandlerFor(hit.graphic, hit.interactable);
            std::erase_if(presses, [&](const Press& p) { return p.fingerId == t.fingerId; });
            presses.push_back({t.fingerId, Ref<Component>(handler), t.position});
            if (handler) {
                PointerEventData data{t.fingerId, t.position, t.position,
                                      &hit.graphic->gameObject()};
                dynamic_cast<PointerHandler*>(handler)->OnPointerDown(data);
            }
            continue;
        }
        if (!IsTouchFinished(t.phase)) {
            continue;
        }
        auto press = std::find_if(presses.begin(), presses.end(),
                                  [&](const Press& p) { return p.fingerId == t.fingerId; });
        if (press == presses.end()) {
            continue;
        }
        Press done = *press;
        presses.erase(press);
        Component* handler = done.handler.Get();
        if (!handler) {
            continue;
        }
        Hit hit = RaycastAll(t.position);
        PointerEventData data{t.fingerId, t.position, done.pressPosition,
                              hit.graphic ? &hit.graphic->gameObject() : nullptr};
        dynamic_cast<PointerHandler*>(handler)->OnPointerUp(data);
        // The up handler may have destroyed or disabled the target.
        if (t.phase != TouchPhase::Ended || !done.handler) {
            continue;
        }
        Hit after = RaycastAll(t.position);
        if (HandlerFor(after.graphic, after.interactable) == done.handler.Get()) {
            dynamic_cast<PointerHandler*>(done.handler.Get())->OnPointerClick(data);
        }
    }
}

} // namespace engine
