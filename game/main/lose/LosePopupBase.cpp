#include "game/main/lose/LosePopupBase.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutBinder.h"
#include "game/GameScenes.h"
#include "game/GameSound.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/main/GameController.h"
#include "kit/config/KitConfigManager.h"
#include "kit/gui/KitButton.h"
#include "kit/sdk/KitSDKUtils.h"

#include <exception>

namespace game {

void LosePopupBase::OnCreate() {
    engine::LayoutBinder bind(gameObject());
    if (bind.Bind(btn_again, "btn_again")) {
        againConnection = btn_again->OnClicked.Subscribe([this] { Again(); });
    }
    if (bind.Bind(btn_watch, "btn_watch")) {
        watchConnection = btn_watch->OnClicked.Subscribe([this] { Watch(); });
    }
}

void LosePopupBase::OnEnable() {
    waitingAd = false;
}

void LosePopupBase::Show() {
    BasePopup::Show();
    GameSound::Instance().LosePopupSfx();
}

void LosePopupBase::Watch() {
    if (waitingAd || IsClosing() || !gameObject().activeInHierarchy()) {
        return;
    }
    waitingAd = true;
    // The answer may come after the scene has gone: it is then dropped.
    engine::Ref<LosePopupBase> self(this);
    kit::KitSDKUtils::OpenAdReward(AdSource(), [self](bool watched) {
        if (!self) {
            return;
        }
        self->waitingAd = false;
        if (watched && !self->IsClosing()) {
            self->Revive();
        }
    });
}

void LosePopupBase::Again() {
    if (waitingAd || IsClosing() || !gameObject().activeInHierarchy()) {
        return;
    }
    engine::Log::Info("try again");
    Hide();
    // A level played for a look has a record of its own that is never stored, and the reload
    // starts it afresh: the player's own level record is left as it is.
    GameController* controller = GameController::Instance();
    if (!controller || controller->PlaysForProgress()) {
        const CollectionItemConfig* catalogue = Catalogue();
        GameData* data = GameData::Instance();
        int time = catalogue && data ? catalogue->GetLevelTotalTime(data->level) : 0;
        GameRecord::ResetRecord(time);
    }
    OnAgain.Raise();
    engine::Engine::Current().Scenes().LoadScene(GameScenes::MAIN);
}

const CollectionItemConfig* LosePopupBase::Catalogue() const {
    if (config) {
        return config;
    }
    try {
        return kit::KitConfigManager::Get<CollectionItemConfig>();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return nullptr;
    }
}

} // namespace game
