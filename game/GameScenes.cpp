#include "game/GameScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/space/Camera.h"
#include "game/config/CollectionItemConfig.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/entry/GameEntry.h"
#include "game/entry/LoadingScreen.h"
#include "game/lobby/LobbyScene.h"
#include "game/main/MainSceneLite.h"
#include "kit/config/KitConfigManager.h"

namespace game {
namespace {

void BuildEntryScene(engine::Scene&) {
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().backgroundColor = {0.99f, 0.82f, 0.64f, 1};
    auto& host = engine::GameObject::Create("GameEntry");
    auto& entry = host.AddComponent<GameEntry>();
    if (LoadingScreen* screen = LoadingScreen::Create(&host.transform())) {
        entry.loadingContainer = screen;
        entry.img_fill = screen->fill;
        entry.txt_progrogess = screen->progressText;
    }
}

void BuildMainScene(engine::Scene& scene) {
    if (GameData* data = GameData::Instance()) {
        MainSceneLite::level = data->level;
    }
    MainSceneLite::catalogue = kit::KitConfigManager::Get<CollectionItemConfig>();
    MainSceneLite::Build(scene);
}

} // namespace

void GameScenes::Register(engine::Engine& engine) {
    RegisterGameComponents();
    engine.Scenes().Register(ENTRY, BuildEntryScene);
    engine.Scenes().Register(LOBBY, LobbyScene::Build);
    engine.Scenes().Register(MAIN, BuildMainScene);
}

void GameScenes::Start(engine::Engine& engine) {
    Register(engine);
    engine.Scenes().LoadScene(ENTRY);
}

} // namespace game
