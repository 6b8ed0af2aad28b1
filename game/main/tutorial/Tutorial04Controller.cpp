/*
 * Shows the overlay until its button has been tapped once, since Hide sets the flag that makes
 * later Show calls do nothing.
 */
#include "game/main/tutorial/Tutorial04Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutBinder.h"
#include "game/data/GameData.h"

namespace game {

void Tutorial04Controller::Awake() {
    if (engine::LayoutBinder(gameObject()).Bind(button, "button")) {
        buttonConnection = button->clicked.Subscribe([this] { Hide(); });
    }
}

void Tutorial04Controller::Show() {
    if (!GameData::Tutorial04()) {
        gameObject().SetActive(true);
    }
}

void Tutorial04Controller::Hide() {
    // Set before the event, so a listener calling Show gets nothing.
    GameData::SetTutorial04(true);
    gameObject().SetActive(false);
    OnClosed.Raise();
}

} // namespace game
