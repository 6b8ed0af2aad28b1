// A frame of the gameplay screen in play: a legendary level of the shipped content with its HUD
// (hearts, counter, boosters, the ticking countdown), a hint sequence running and the heart-loss
// burst emitting, measured as the engine's update and as the building of the frame's render
// list, each against an empty frame measured in the same run.
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/store/Prefs.h"
#include "game/config/CollectionItemConfig.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/main/GameController.h"
#include "game/main/GameControllerUI.h"
#include "game/main/MainScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace {

// Each gameplay benchmark brings the shipped scene up once, then times one operation on it: an
// engine step or a render-list build. ScreenInPlay does the set-up in its constructor, installing
// the global services before the scene that runs on them. The constructor can stop early without
// reporting it, so a benchmark must check Ready() before it touches the screen. The two
// empty-frame benchmarks run the same loops on a bare engine, which gives the fixed cost to
// compare with.
constexpr double FRAME = 1.0 / 60;

struct ScreenInPlay {
    engine::Engine engine;
    std::unique_ptr<game::CollectionItemConfig> catalogue;
    game::GameControllerUI* screen = nullptr;

    ScreenInPlay() {
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        game::RegisterGameComponents();
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        engine::Screen::SetSize(1080, 1920);
        game::GameData::SetInstance(std::make_unique<game::GameData>());
        game::GameData::SetGameplayTutorial(true);
        game::GameData::SetTutorial04(true);
        game::GameRecord::Save(nullptr);
        // Loading and parsing can each fail; the catalogue then stays null and the search below
        // leaves the level at 1.
        auto asset =
            engine::Resources::Load<engine::TextAsset>(game::CollectionItemConfig::RESOURCE_NAME);
        if (asset) {
            if (auto loaded = game::CollectionItemConfig::Load(asset.Value()->text)) {
                catalogue = std::move(loaded.Value());
            }
        }
        game::CollectionItemConfig* config = catalogue.get();
        int level = 1;
        // Stops at the first legend level: if 1 to 4 are ordinary and 5 is legend, it ends at 5.
        // With no legend level it ends at LevelCount(), the last one.
        while (config && level < config->LevelCount() && !config->IsLegendMode(level)) {
            ++level;
        }
        game::GameData::Instance()->level = level;
        game::MainScene::level = level;
        // Only a borrowed pointer: the config belongs to this struct and must outlive the scene's
        // use of it.
        game::MainScene::catalogue = config;
        engine.Scenes().Register(game::MainScene::NAME, game::MainScene::Build);
        engine.Scenes().LoadScene(game::MainScene::NAME);
        screen = nullptr;
        // The map's picture decodes on a worker: give it real time as the frames step.
        for (int i = 0; i < 5000; ++i) {
            // At 1 ms or more a pass, the limit of 5000 passes allows at least 5 s of real time,
            // while the game clock may advance about 83 s.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.Step(FRAME);
            screen = game::GameControllerUI::Current();
            // The pointers are tested before they are followed. The running timer and enabled
            // input ensure the countdown is live and a hint can be asked for.
            if (screen && screen->Controller() && screen->Controller()->Map() &&
                screen->TimerRunning() && screen->Controller()->IsEnableInteract()) {
                break;
            }
        }
        if (!screen || !screen->Controller()) {
            return;
        }
        screen->Controller()->camMoveSpeedWhenHint = 0.001f; // keeps the hint sequence running
        screen->Hint();
        if (screen->decreaseHeartVfx) {
            screen->decreaseHeartVfx->gameObject().SetActive(true);
            screen->decreaseHeartVfx->settings.loop = true;
            // 60 particles a second is about one per step; with looping on, the burst does not run
            // out while the benchmark measures.
            screen->decreaseHeartVfx->settings.rateOverTime = 60;
            screen->decreaseHeartVfx->Play();
        }
        // One second of game time, so that particles have built up before the first measured
        // frame.
        for (int i = 0; i < 60; ++i) {
            engine.Step(FRAME);
        }
    }
    bool Ready() const { return screen && screen->TimerRunning() && screen->decreaseHeartVfx; }
};

void BM_HudFrameUpdate(benchmark::State& state) {
    ScreenInPlay play;
    if (!play.Ready()) {
        state.SkipWithError("the gameplay screen did not come into play");
        return;
    }
    for (auto _ : state) {
        play.engine.Step(FRAME);
    }
    // Evidence that the burst was alive: a zero here means the last frame was measured without
    // particles.
    state.counters["particles"] = play.screen->decreaseHeartVfx->particleCount();
}
BENCHMARK(BM_HudFrameUpdate);

void BM_HudFrameRenderList(benchmark::State& state) {
    ScreenInPlay play;
    if (!play.Ready()) {
        state.SkipWithError("the gameplay screen did not come into play");
        return;
    }
    engine::RenderListBuilder builder;
    engine::RenderList list;
    for (auto _ : state) {
        // The engine is not stepped inside this loop, so each build works from the same scene
        // state.
        builder.Build(list);
        benchmark::DoNotOptimize(list);
    }
    state.counters["commands"] = static_cast<double>(list.commands.size());
}
BENCHMARK(BM_HudFrameRenderList);

void BM_EmptyFrameUpdate(benchmark::State& state) {
    engine::Engine engine;
    for (auto _ : state) {
        engine.Step(FRAME);
    }
}
BENCHMARK(BM_EmptyFrameUpdate);

void BM_EmptyFrameRenderList(benchmark::State& state) {
    engine::Engine engine;
    engine::RenderListBuilder builder;
    engine::RenderList list;
    for (auto _ : state) {
        builder.Build(list);
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_EmptyFrameRenderList);

} // namespace

BENCHMARK_MAIN();
