/*
 * Passes pointer events on as button events, checking interactability when each press or click
 * arrives. Released presses and scripted taps both go through Click(), so they obey the same
 * check.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    // The walk starts at the button's own object, so a group there counts too; a disabled group
    // has no say.
    for (const Transform* t = &transform(); t; t = t->parent()) {
        if (auto* group = t->gameObject().GetComponent<CanvasGroup>();
            group && group->enabled() && !group->interactable) {
            return false;
        }
    }
    return true;
}

bool Button::Click() {
    if (!IsInteractable()) {
        return false;
    }
    clicked.Raise();
    return true;
}

void Button::OnPointerDown(const PointerEventData& data) {
    if (IsInteractable()) {
        pointerDown.Raise(data);
    }
}

void Button::OnPointerUp(const PointerEventData& data) {
    // A press that began while interactable always ends, so a pressed look never sticks.
    pointerUp.Raise(data);
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

} // namespace engine
