#include "game/popups/TutorialFocus.h"

#include "engine/core/GameObject.h"
#include "game/popups/TapButton.h"

namespace game {

void TutorialFocus::Awake() {
    if (button) {
        buttonConnection = button->onClick.Subscribe([this] { Hide(); });
    }
}

void TutorialFocus::Show() {
    gameObject().SetActive(true);
}

void TutorialFocus::Hide() {
    gameObject().SetActive(false);
    OnClosed.Raise();
}

} // namespace game
