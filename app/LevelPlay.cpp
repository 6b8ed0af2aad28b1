/*
 * Sets up the playable scene for one level and passes keys, the back button and the bot on to it.
 * Prepare loads the catalogue and the records, then leaves the level and a catalogue pointer in
 * MainSceneLite's static fields and requests the scene. The other calls look up the current scene
 * each time, and OnKey and OnBack do nothing while there is none.
 */
#include "app/LevelPlay.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "game/config/CollectionItemConfig.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/data/PlayerRecords.h"
#include "game/main/GameController.h"
#include "game/main/MainSceneLite.h"
#include "kit/data/KitSetting.h"
#include "kit/utils/KitNetworkTime.h"
#include "platform/headless/HeadlessApp.h"

#include <cstdio>

namespace game {
namespace {

// Owns the catalogue for the rest of the program, since MainSceneLite::catalogue is only a raw
// pointer to it.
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
    // This destroys a catalogue loaded earlier, so Prepare must set MainSceneLite::catalogue again
    // afterwards. A failed load returns before this line and keeps the old one.
    Catalogue() = std::move(loaded.Value());
    return true;
}

} // namespace

void LevelPlay::SaveRecords() {
    MainSceneLite::SaveRecords();
}

bool LevelPlay::Prepare(engine::Engine& engine, int level) {
    RegisterGameComponents();
    if (!LoadCatalogue()) {
        return false;
    }
    PlayerRecords::LoadAtStart();
    kit::KitSetting::ApplyStored();
    kit::KitNetworkTime::GetUnixTimeRequest();
    // GameData is read only now, after LoadAtStart has loaded the records.
    if (level <= 0) {
        // Past the last level the scene says that every cat is found so far.
        level = GameData::Instance()->level;
    }
    // The scene gets both values through static fields, so they are set before the load is
    // requested.
    MainSceneLite::level = level;
    MainSceneLite::catalogue = Catalogue().get();
    engine.Scenes().Register(MainSceneLite::NAME, MainSceneLite::Build);
    engine.Scenes().LoadScene(MainSceneLite::NAME);
    return true;
}

void LevelPlay::OnBack() {
    if (MainSceneLite* scene = MainSceneLite::Current()) {
        scene->OnBack();
    }
}

void LevelPlay::OnKey(char key) {
    if (MainSceneLite* scene = MainSceneLite::Current()) {
        scene->OnKey(key);
    }
}

int LevelPlay::RunBotHeadless(engine::Engine& engine, engine::HeadlessApp& app,
                              const LevelBot::Options& options) {
    // LoadScene only asks for the scene, so frames must run before it exists; after three the
    // level counts as failed.
    for (int i = 0; i < 3 && !MainSceneLite::Current(); ++i) {
        app.Step(engine);
    }
    MainSceneLite* scene = MainSceneLite::Current();
    if (!scene || !scene->Controller() || !scene->Controller()->Map()) {
        std::printf("bot: level %d did not load\n", MainSceneLite::level);
        return 1;
    }
    // The bot has no loop of its own over the app: it advances frames through this callback.
    LevelBot bot(
        *scene->Controller(), [&] { app.Step(engine); }, options);
    LevelBot::Report report = bot.Play();
    std::printf("bot: level %d: %s\n", MainSceneLite::level, report.Text().c_str());
    return report.Ok() ? 0 : 1; // Ok only when the bot saw the win
}

} // namespace game
