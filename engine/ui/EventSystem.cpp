/*
 * Turns each frame's touches and wheel movement into calls on UI components. PreUpdate() hands a
 * touch, by its phase, to PressBegan(), PressMoved() or PressFinished(), which share one Press
 * record per finger. That record keeps the handlers chosen when the finger went down, so later
 * events go to them and not to whatever lies under the finger by then. Hits are found by
 * RaycastAll(), which walks the root canvases in draw order.
 */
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
    // Kept between calls to reuse its storage; CollectRootCanvases() empties it first.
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
    // The last position counts only in a frame without touches, and only once some touch has set
    // it.
    return touches.empty() && hasPointer && IsPointerOverUI(lastPointer);
}

namespace {

// The first active component implementing H on `hit` or its ancestors.
template <class H> Component* FirstHandler(Graphic* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().Components()) {
            // The handler interfaces are not derived from Component, so finding one takes a
            // runtime cast. A disabled handler is passed over and the search goes on upwards; on
            // one object the first matching component wins.
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) {
                return c.get();
            }
        }
    }
    return nullptr;
}

bool IsWheelFinger(int fingerId) {
    return fingerId == Input::WHEEL_FINGER_A || fingerId == Input::WHEEL_FINGER_B;
}

} // namespace

Component* EventSystem::HandlerFor(Graphic* hit, bool& interactable) {
    if (!hit || !interactable) {
        return nullptr;
    }
    return FirstHandler<PointerHandler>(hit);
}

void EventSystem::PreUpdate() {
    for (const Touch& t : Input::Current().Touches()) {
        // Recorded before the wheel check, so wheel fingers also move the last known pointer
        // although they never open a press.
        hasPointer = true;
        lastPointer = t.position;
        if (IsWheelFinger(t.fingerId)) {
            continue;
        }
        if (t.phase == TouchPhase::Began) {
            PressBegan(t);
        } else if (IsTouchFinished(t.phase)) {
            PressFinished(t);
        } else {
            // A finger reported again without having moved also comes here, and during a drag
            // gives an OnDrag with zero delta.
            for (Press& press : presses) {
                if (press.fingerId == t.fingerId) {
                    PressMoved(press, t);
                }
            }
        }
    }
    RouteScroll();
}

void EventSystem::PressBegan(const Touch& t) {
    Hit hit = RaycastAll(t.position);
    Component* handler = HandlerFor(hit.graphic, hit.interactable);
    Component* drag = hit.interactable ? FirstHandler<DragHandler>(hit.graphic) : nullptr;
    // A record left over for the same finger would be found first when this press ends, so it is
    // dropped here.
    std::erase_if(presses, [&](const Press& p) { return p.fingerId == t.fingerId; });
    // Stored even when both handlers are null, and before OnPointerDown runs.
    presses.push_back(
        {t.fingerId, Ref<Component>(handler), t.position, Ref<Component>(drag), t.position, false});
    if (handler) {
        // A non-null handler implies a non-null graphic, since HandlerFor() gives null without a
        // hit.
        PointerEventData data{t.fingerId, t.position, t.position, &hit.graphic->gameObject()};
        dynamic_cast<PointerHandler*>(handler)->OnPointerDown(data);
    }
}

void EventSystem::BeginDrag(Press& press, const Touch& t) {
    press.dragging = true;
    // The pressed element lets go without a click: the gesture belongs to the scroller now.
    if (Component* handler = press.handler.Get()) {
        // Cleared before the call, so the press has already let go of its handler while
        // OnPointerUp runs.
        press.handler = Ref<Component>();
        PointerEventData up{t.fingerId, t.position, press.pressPosition, nullptr};
        dynamic_cast<PointerHandler*>(handler)->OnPointerUp(up);
    }
    if (Component* drag = press.dragHandler.Get()) {
        // The drag starts at the press position, not where the finger is now. Pressed at (100,
        // 100) and now at (100, 115), it begins at (100, 100) and the first OnDrag carries the
        // whole (0, 15), so the threshold distance is not lost.
        PointerEventData data{t.fingerId, press.pressPosition, press.pressPosition, nullptr};
        dynamic_cast<DragHandler*>(drag)->OnBeginDrag(data);
    }
}

void EventSystem::PressMoved(Press& press, const Touch& t) {
    // Without a drag handler the press stays a possible click however far the finger wanders.
    if (!press.dragHandler) {
        return;
    }
    if (!press.dragging) {
        // Measured from the press position and not from the last frame, so a slow movement adds up
        // to a drag as well.
        if ((t.position - press.pressPosition).Length() < DRAG_THRESHOLD) {
            return;
        }
        BeginDrag(press, t);
    }
    if (Component* drag = press.dragHandler.Get()) {
        PointerEventData data{t.fingerId, t.position, press.pressPosition, nullptr,
                              t.position - press.lastPosition};
        press.lastPosition = t.position;
        dynamic_cast<DragHandler*>(drag)->OnDrag(data);
    }
}

void EventSystem::PressFinished(const Touch& t) {
    auto found = std::find_if(presses.begin(), presses.end(),
                              [&](const Press& p) { return p.fingerId == t.fingerId; });
    if (found == presses.end()) {
        return;
    }
    // Copied out and erased before any handler is called: the press is over whichever return is
    // taken below.
    Press done = *found;
    presses.erase(found);
    // A finger that moved far and lifted within one frame still drags, and never clicks.
    if (done.dragHandler && !done.dragging &&
        (t.position - done.pressPosition).Length() >= DRAG_THRESHOLD) {
        PressMoved(done, t);
    }
    if (done.dragging) {
        if (Component* drag = done.dragHandler.Get()) {
            // Movement since the last OnDrag is reported only here; when the drag began just
            // above, that delta is zero.
            PointerEventData data{t.fingerId, t.position, done.pressPosition, nullptr,
                                  t.position - done.lastPosition};
            dynamic_cast<DragHandler*>(drag)->OnEndDrag(data);
        }
        return;
    }
    Component* handler = done.handler.Get();
    if (!handler) {
        return;
    }
    // This hit only fills the event data; whether the release is a click is decided by a second
    // raycast after OnPointerUp.
    Hit hit = RaycastAll(t.position);
    PointerEventData data{t.fingerId, t.position, done.pressPosition,
                          hit.graphic ? &hit.graphic->gameObject() : nullptr};
    dynamic_cast<PointerHandler*>(handler)->OnPointerUp(data);
    // The up handler may have destroyed or disabled the target.
    if (t.phase != TouchPhase::Ended || !done.handler) {
        return;
    }
    // The up handler may have moved, hidden or covered elements, so the earlier hit can no longer
    // be relied on.
    Hit after = RaycastAll(t.position);
    // Handlers are compared, not graphics: pressing a button's label and releasing over its icon
    // still clicks. A target disabled meanwhile is not found by the search, so it gets no click.
    if (HandlerFor(after.graphic, after.interactable) == done.handler.Get()) {
        dynamic_cast<PointerHandler*>(done.handler.Get())->OnPointerClick(data);
    }
}

void EventSystem::RouteScroll() {
    const Input& input = Input::Current();
    // Without wheel movement there is nothing to deliver, which saves a raycast in most frames.
    if (input.ScrollDelta() == 0) {
        return;
    }
    Hit hit = RaycastAll(input.ScrollPosition());
    Component* handler = hit.interactable ? FirstHandler<ScrollHandler>(hit.graphic) : nullptr;
    if (handler) {
        // The wheel has no finger, so the id is just 0 and the press position equals the current
        // one.
        PointerEventData data{0, input.ScrollPosition(), input.ScrollPosition(),
                              &hit.graphic->gameObject()};
        data.scrollDelta = input.ScrollDelta();
        dynamic_cast<ScrollHandler*>(handler)->OnScroll(data);
    }
}

} // namespace engine
