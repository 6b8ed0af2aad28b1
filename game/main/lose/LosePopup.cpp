#include "game/main/lose/LosePopup.h"

#include "game/EventConfig.h"
#include "game/GameConst.h"
#include "game/data/GameRecord.h"
#include "game/main/GameController.h"
#include "sdk/SDKManager.h"

namespace game {

LosePopup* LosePopup::Create(engine::Transform* parent) {
    return BasePopup::Create<LosePopup>(LAYOUT, parent);
}

void LosePopup::Show(int lostLevel, bool legendMode) {
    level = lostLevel;
    isLegendMode = legendMode;
    Show();
}

// The record takes the hearts first, so that the level play re-reads five hearts and the
// screen's counter shows them.
void LosePopup::Revive() {
    if (GameRecord* record = GameRecord::Instance()) {
        record->Heart = GameConst::MAX_HEART;
        GameRecord::Save();
    }
    GameController* controller =
        _gameController ? _gameController.Get() : GameController::Instance();
    if (controller) {
        controller->UpdateRecord();
    }
    RaiseRevived();
    Hide();
    const char* name =
        isLegendMode ? EventConfig::ReviveLegendHeartName : EventConfig::ReviveNormalName;
    sdk::SDKManager::AddTrackingEvent(EventConfig::Name(name, level));
}

} // namespace game
