#pragma once

#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "game/popups/BasePopup.h"

#include <functional>

namespace engine {
class Transform;
} // namespace engine

namespace game {} // namespace game

namespace kit {
class KitButton;
} // namespace kit

namespace game {

// Asks for a store rating, while the remote switch "rating_popup" is on and the player has not
// rated yet. Yes opens the store page and never asks again; no asks again another time.
class RatePopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "UI/RatePopup";
    static constexpr const char* REMOTE_SWITCH = "rating_popup";
    // Tells the advert layer to skip the advert on the next return to the app (the store page
    // sends the app to the background); installed by the SDK layer.
    static inline std::function<void()> skipResumeAds;

    engine::Ref<kit::KitButton> btn_yes, btn_no;

    static RatePopup* Create(engine::Transform* parent = nullptr);
    // Shows the prompt if the remote switch and the player allow it; true when shown.
    bool ShowRatePopup();
    void Rate();

protected:
    void OnCreate() override;

private:
    engine::Connection yesConnection, noConnection;
};

} // namespace game
