#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

namespace game {

// A plain tappable area: a click on it (or on its label or icon) raises onClick. Screens wire
// their buttons through it; the popups' backdrops are one too.
class TapButton : public engine::Component, public engine::PointerHandler {
public:
    bool interactable = true;
    engine::Event<TapButton> onClick;

    void OnPointerClick(const engine::PointerEventData&) override;
    // What a tap does, for drivers that press buttons by name.
    void Click();

protected:
    bool WantsUpdate() const override { return false; }
};

} // namespace game
