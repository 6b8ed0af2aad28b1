/*
 * Turns pointer clicks and direct calls into one event, raised only while the button is
 * interactable and active.
 */
#include "game/popups/TapButton.h"

namespace game {

void TapButton::OnPointerClick(const engine::PointerEventData&) {
    Click();
}

void TapButton::Click() {
    if (interactable && isActiveAndEnabled()) {
        onClick.Raise();
    }
}

} // namespace game
