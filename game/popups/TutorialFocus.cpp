/*
 * Shows and hides an overlay, and reports each Hide to its listeners.
 */
#include "game/popups/TutorialFocus.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutBinder.h"
#include "kit/gui/KitButton.h"

namespace game {

void TutorialFocus::Awake() {
    // A button assigned beforehand wins over the layout lookup.
    if (!button) {
        engine::LayoutBinder(gameObject()).Bind(button, "button");
    }
    if (button) {
        buttonConnection = button->OnClicked.Subscribe([this] { Hide(); });
    }
}

void TutorialFocus::Show() {
    gameObject().SetActive(true);
}

void TutorialFocus::Hide() {
    gameObject().SetActive(false);
    // Raised after deactivation, so listeners find the overlay already closed.
    OnClosed.Raise();
}

} // namespace game
