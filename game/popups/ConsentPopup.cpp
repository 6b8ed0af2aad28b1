/*
 * Shows the form and passes one answer to the caller. Open stores the callback before showing,
 * each button leads to Answer, and the callback runs from Hide's finish action once the close is
 * over.
 */
#include "game/popups/ConsentPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutBinder.h"
#include "kit/gui/KitButton.h"

namespace game {

ConsentPopup* ConsentPopup::Open(std::function<void(bool)> answered) {
    ConsentPopup* popup = BasePopup::Create<ConsentPopup>(LAYOUT);
    if (!popup) {
        return nullptr;
    }
    engine::GameObject::DontDestroyOnLoad(popup->gameObject());
    popup->onAnswer = std::move(answered);
    popup->Show();
    return popup;
}

// Replaces the base set-up: a tap beside the form answers nothing.
void ConsentPopup::OnCreate() {
    engine::LayoutBinder bind(gameObject());
    if (bind.Bind(btn_agree, "btn_agree")) {
        agreeConnection = btn_agree->OnClicked.Subscribe([this] { Answer(true); });
    }
    if (bind.Bind(btn_disagree, "btn_disagree")) {
        disagreeConnection = btn_disagree->OnClicked.Subscribe([this] { Answer(false); });
    }
}

void ConsentPopup::Answer(bool agreed) {
    // A second tap during the close is dropped, so the first answer stands.
    if (IsClosing()) {
        return;
    }
    Hide([this, agreed] {
        // Taken out of the member first, since the popup that holds it is given up for destruction
        // before the call.
        auto answer = std::move(onAnswer);
        onAnswer = nullptr;
        engine::GameObject::Destroy(&gameObject());
        if (answer) {
            answer(agreed);
        }
    });
}

} // namespace game
