#include "game/main/lose/LosePopupTimer.h"

#include "engine/base/Log.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"
#include "game/EventConfig.h"
#include "game/GameConst.h"
#include "game/main/GameController.h"
#include "game/main/GameControllerUI.h"
#include "sdk/SDKManager.h"

#include <string>

namespace game {

LosePopupTimer* LosePopupTimer::Create(engine::Transform* parent) {
    return BasePopup::Create<LosePopupTimer>(LAYOUT, parent);
}

void LosePopupTimer::OnCreate() {
    LosePopupBase::OnCreate();
    engine::LayoutBinder bind(gameObject());
    if (bind.Bind(txt_boostTime, "txt_boostTime")) {
        txt_boostTime->text = "+" + std::to_string(GameConst::BOOSTER_TIME) + " sec";
    }
}

void LosePopupTimer::Show(int lostLevel) {
    level = lostLevel;
    Show();
}

void LosePopupTimer::Watch() {
    engine::Log::Info("watch");
    LosePopupBase::Watch();
}

// The countdown is set, not added to: a time-out caused by a wrong tap's penalty may have cut a
// larger remainder to zero, and the revive still gives exactly 30 seconds.
void LosePopupTimer::Revive() {
    GameControllerUI* ui = _gameControllerUi.Get();
    if (!ui) {
        GameController* controller = GameController::Instance();
        ui = controller ? controller->gameControllerUi.Get() : nullptr;
    }
    if (ui) {
        ui->counter = GameConst::BOOSTER_TIME;
    }
    RaiseRevived();
    Hide();
    sdk::SDKManager::AddTrackingEvent(EventConfig::Name(EventConfig::ReviveLegendTimeName, level));
}

} // namespace game
