#pragma once

#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "game/popups/BasePopup.h"

#include <functional>

namespace kit {
class KitButton;
} // namespace kit

namespace game {

// The advertising-consent form: what the adverts do with the player's data, and Agree or
// Disagree. Only the two buttons close it. It plays in real time, since the game stands still
// while it is up, and it lives across scene loads until answered. Layout "UI/ConsentPopup".
class ConsentPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "UI/ConsentPopup";

    engine::Ref<kit::KitButton> btn_agree, btn_disagree;

    // Shows a new form; `answered(true)` after Agree, `answered(false)` after Disagree, once the
    // form has closed. Null, with the reason logged, when the layout cannot be read.
    static ConsentPopup* Open(std::function<void(bool agreed)> answered);

protected:
    void OnCreate() override;

private:
    void Answer(bool agreed);

    std::function<void(bool)> onAnswer;
    engine::Connection agreeConnection, disagreeConnection;
};

} // namespace game
