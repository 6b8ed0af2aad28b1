#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// The standard UI button: takes the pointer events the event system sends to its object (and
// to the label and icon below it) and turns a press released over it into a click. While not
// interactable (its own flag off, or a canvas group above it says so) it raises nothing.
// Components that shape a button's behaviour (the kit's button) subscribe to its events.
class Button : public Component, public PointerHandler {
public:
    bool interactable = true;

    Event<Button, const PointerEventData&> pointerDown;
    Event<Button, const PointerEventData&> pointerUp;
    Event<Button> clicked;

    // Its own flag, the enabled state and every canvas group from here to the root.
    bool IsInteractable() const;
    // Raises a click as a released press would, if interactable; the script driver's tap.
    bool Click();

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

protected:
    bool WantsUpdate() const override { return false; }
};

} // namespace engine
