/*
 * Sets up the gameplay scene from outside it and passes input on to it. Prepare reads the
 * catalogue, then the player records, and leaves the level number and a raw catalogue pointer in
 * MainScene's static fields before it registers the scene and asks for it. Key, back and save
 * calls go on to GameControllerUI.
 */
#include "game/main/LevelPlay.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "game/config/CollectionItemConfig.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/data/PlayerRecords.h"
#include "game/main/GameControllerUI.h"
#include "game/main/MainScene.h"
#include "kit/data/KitSetting.h"
#include "kit/utils/KitNetworkTime.h"

namespace game {
namespace {

// Keeps ownership of the catalogue after Prepare returns, because MainScene::catalogue is a plain
// pointer into it.
std::unique_ptr<CollectionItemConfig>& Catalogue() {
    static std::unique_ptr<CollectionItemConfig> config;
    return config;
}

bool LoadCatalogue() {
    auto asset = engine::Resources::Load<engine::TextAsset>(CollectionItemConfig::RESOURCE_NAME);
    if (!asset) {
        engine::Log::Error("level play: " + asset.Error());
        return false;
    }
    auto loaded = CollectionItemConfig::Load(asset.Value()->text);
    if (!loaded) {
        engine::Log::Error("level play: the catalogue is broken: " + loaded.Error());
        return false;
    }
    // Assigned after both checks, so a failed read leaves an earlier catalogue in place.
    Catalogue() = std::move(loaded.Value());
    return true;
}

} // namespace

void LevelPlay::SaveRecords() {
    GameControllerUI::SaveRecords();
}

bool LevelPlay::Prepare(engine::Engine& engine, int level) {
    RegisterGameComponents();
    if (!LoadCatalogue()) {
        return false;
    }
    PlayerRecords::LoadAtStart();
    kit::KitSetting::ApplyStored();
    kit::KitNetworkTime::GetUnixTimeRequest();
    // This has to follow PlayerRecords::LoadAtStart, since the fallback level comes from the
    // loaded player data. Negative numbers take the fallback too.
    if (level <= 0) {
        // Past the last level the scene says that every cat is found so far.
        level = GameData::Instance()->level;
    }
    MainScene::level = level;
    MainScene::catalogue = Catalogue().get();
    engine.Scenes().Register(MainScene::NAME, MainScene::Build);
    engine.Scenes().LoadScene(MainScene::NAME);
    return true;
}

void LevelPlay::OnBack() {
    if (GameControllerUI* scene = GameControllerUI::Current()) {
        scene->OnBack();
    }
}

void LevelPlay::OnKey(char key) {
    if (GameControllerUI* scene = GameControllerUI::Current()) {
        scene->OnKey(key);
    }
}

} // namespace game
