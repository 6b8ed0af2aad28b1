#include "game/lobby/LobbyScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/space/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/data/GameData.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/SettingPopup.h"
#include "game/popups/TapButton.h"
#include "game/popups/UiParts.h"

namespace game {

void LobbyScene::Build(engine::Scene&) {
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().backgroundColor = {0.55f, 0.78f, 0.93f, 1};

    engine::Canvas& canvas = ui::MakeCanvas("Canvas", nullptr, 0);
    engine::Transform& root = canvas.transform();
    auto& lobby = canvas.gameObject().AddComponent<LobbyScene>();
    ui::AddImage(ui::Centered("Background", root, {1080, 1920}), "Sprites/UI/lobby_bg");

    auto& level = ui::MakeRect("txt_level", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 140}, {0, 420});
    lobby.txt_level = &ui::AddText(level, "", 96, {0.45f, 0.25f, 0.12f, 1});
    lobby.btn_play = &MakeButton(root, "btn_play", "Sprites/UI/btn_play", {480, 170}, {0, -560});
    auto& settingRect = ui::MakeRect("btn_setting", root, {1, 1}, {1, 1}, {140, 140}, {-100, -100});
    ui::AddImage(settingRect, "Sprites/UI/btn_settings");
    lobby.btn_setting = &settingRect.gameObject().AddComponent<TapButton>();
    lobby.settingPopup = &SettingPopup::Create(root);
}

void LobbyScene::Start() {
    if (txt_level && GameData::Instance()) {
        txt_level->text = "Level " + std::to_string(GameData::Instance()->level);
    }
    if (btn_play) {
        playConnection = btn_play->onClick.Subscribe([this] { Play(); });
    }
    if (btn_setting) {
        settingConnection = btn_setting->onClick.Subscribe([this] {
            if (settingPopup) {
                settingPopup->Show();
            }
        });
    }
}

void LobbyScene::Play() {
    engine::Engine::Current().Scenes().LoadScene(GameScenes::MAIN);
}

} // namespace game
