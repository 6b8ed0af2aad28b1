/*
 * Sets up a simple lobby and connects its buttons and keys to popups and to the main scene. Build
 * creates the camera and the layout, then hands the popups to the component found on the layout
 * root. Awake binds the widgets by name, and Start fills in the level and subscribes the handlers,
 * so binding has to come before Start. Handlers read the popup members when they fire, and a
 * missing widget or popup is skipped.
 */
#include "game/lobby/LobbyScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/AppEvents.h"
#include "engine/space/Camera.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/GameSound.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/GameData.h"
#include "game/lobby/claim/ClaimItemPopup.h"
#include "game/lobby/claim/ClaimRewardPopup.h"
#include "game/lobby/missions/DailyPopup.h"
#include "game/lobby/spin/SpinPopup.h"
#include "game/popups/RatePopup.h"
#include "game/popups/SettingPopup.h"
#include "kit/config/KitConfigManager.h"
#include "kit/gui/KitButton.h"

namespace game {

void LobbyScene::Build(engine::Scene&) {
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().backgroundColor = {0.99f, 0.82f, 0.64f, 1};
    engine::GameObject* root = engine::Layout::Instantiate(LAYOUT);
    // The component comes from the layout itself. If the layout or the component is missing, no
    // popups are created and only the camera and whatever was instantiated remain.
    LobbyScene* lobby = root ? root->GetComponent<LobbyScene>() : nullptr;
    if (!lobby) {
        return;
    }
    lobby->settingPopup = SettingPopup::Create();
    lobby->spinPopup = SpinPopup::Create();
    lobby->dailyPopup = DailyPopup::Create();
    lobby->ratePopup = RatePopup::Create();
    lobby->claimItemPopup = ClaimItemPopup::Create();
    lobby->claimRewardPopup = ClaimRewardPopup::Create();
}

void LobbyScene::Awake() {
    engine::LayoutBinder bind(gameObject());
    bind.Bind(txt_level, "txt_level");
    bind.Bind(btn_play, "btn_play");
    bind.Bind(btn_setting, "btn_setting");
    bind.Bind(btn_spin, "btn_spin");
    bind.Bind(btn_daily, "btn_daily");
}

void LobbyScene::Start() {
    GameSound::Instance().PlayLobbyBGM();
    // The level is read once, here, so the label doesn't follow later changes to the data.
    if (txt_level && GameData::Instance()) {
        txt_level->text = "Level " + std::to_string(GameData::Instance()->level);
    }
    if (btn_play) {
        // The handler captures this, so its connection is kept in a member alongside the
        // component.
        connections.push_back(btn_play->OnClicked.Subscribe([this] { Play(); }));
    }
    if (btn_setting) {
        connections.push_back(btn_setting->OnClicked.Subscribe([this] {
            if (settingPopup) {
                settingPopup->Show();
            }
        }));
    }
    if (btn_spin) {
        connections.push_back(btn_spin->OnClicked.Subscribe([this] {
            if (spinPopup) {
                spinPopup->Show();
            }
        }));
    }
    if (btn_daily) {
        connections.push_back(btn_daily->OnClicked.Subscribe([this] {
            if (dailyPopup) {
                dailyPopup->Show();
            }
        }));
    }
    // Keys come from an application-wide source rather than a child widget, so this connection is
    // kept with the others.
    connections.push_back(
        engine::AppEvents::Current().onKey.Subscribe([this](char key) { OnKey(key); }));
}

void LobbyScene::Play() {
    engine::Engine::Current().Scenes().LoadScene(GameScenes::MAIN);
}

void LobbyScene::OnKey(char key) {
    if (key == 'r' && ratePopup) {
        ratePopup->ShowRatePopup();
    } else if (key == 'c' && claimItemPopup && btn_play) {
        // Armed after the showing: enabling the popup clears a previous flight.
        claimItemPopup->SetEnableButtonClaim(true);
        claimItemPopup->ShowHint(2);
        claimItemPopup->SetPositionDoMoveObject(btn_play->transform(), [] {});
    } else if (key == 'p' && claimRewardPopup) {
        auto* catalogue = kit::KitConfigManager::Get<CollectionItemConfig>();
        // An empty catalogue has no cat to show, and front() on it would be undefined.
        if (!catalogue->Collection().empty()) {
            claimRewardPopup->Show(catalogue->Collection().front());
        }
    }
}

} // namespace game
