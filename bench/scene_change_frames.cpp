// The frames of the trip from the lobby to a playable level, in the headless backend: Play is
// pressed in the lobby and the cat-shaped transition closes, the gameplay scene is built under
// it and the transition opens again. Each frame must stay under 33 ms; the reference is the
// mean frame of the same run. Arg 0: a normal level, arg 1: a timed (legendary) one.
#include "bench/SecondRun.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "game/GameScenes.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/entry/GameEntry.h"
#include "game/lobby/LobbyControllerUI.h"
#include "game/main/GameControllerUI.h"
#include "kit/config/KitConfigManager.h"
#include "kit/object/KitResource.h"
#include "sdk/services/ConsentAnswer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>

namespace {

using benchrun::ContentDir;
using benchrun::Folder;
using benchrun::PrepareStore;
using Clock = std::chrono::steady_clock;

// Frames run after Play: the transition's close, the load, its opening and the icon's flight
// out take about 3 s of game time.
constexpr int FRAMES_AFTER_PLAY = 240;

// The first level after the first whose timed mode is `legend`.
int PickLevel(bool legend) {
    auto* catalogue = kit::KitConfigManager::Get<game::CollectionItemConfig>();
    for (int level = 2; catalogue && level < 200; ++level) {
        if (catalogue->IsLegendMode(level) == legend) {
            return level;
        }
    }
    return 2;
}

struct Frames {
    double worst = 0, total = 0;
    int count = 0;
    void Add(double ms) {
        worst = std::max(worst, ms);
        total += ms;
        ++count;
    }
};

double Step(engine::Engine& engine, engine::RenderListBuilder& builder, engine::RenderList& list) {
    auto start = Clock::now();
    engine.Step(1.0 / 60);
    list.Clear();
    builder.Build(list);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_LobbyToLevelFrames(benchmark::State& state) {
    engine::Resources::SetRoot(ContentDir());
    bool legend = state.range(0) != 0;
    Frames lobby, trip;
    int level = 0;
    for (auto _ : state) {
        PrepareStore();
        engine::Engine engine;
        engine::RenderListBuilder builder;
        engine::RenderList list;
        game::GameScenes::Start(engine, {Folder(), {"no-fill", 1, false, false}});
        for (int i = 0; i < 2000; ++i) {
            Step(engine, builder, list);
            auto* entry = game::GameEntry::Instance();
            if (entry && !entry->isLoadingScene) {
                break;
            }
        }
        // The lobby settles (its opening animations), then its frames are the reference.
        for (int i = 0; i < 120; ++i) {
            double ms = Step(engine, builder, list);
            if (i >= 60) {
                lobby.Add(ms);
            }
        }
        auto* ui = engine.Scenes().FindFirstObjectOfType<game::LobbyControllerUI>();
        if (!ui || !game::GameData::Instance()) {
            state.SkipWithError("the lobby did not open");
            return;
        }
        level = PickLevel(legend);
        game::GameData::Instance()->level = level;
        ui->Play();
        for (int i = 0; i < FRAMES_AFTER_PLAY; ++i) {
            trip.Add(Step(engine, builder, list));
        }
        if (!game::GameControllerUI::Current()) {
            state.SkipWithError("the gameplay screen did not open");
            return;
        }
    }
    state.counters["level"] = level;
    state.counters["worst_frame_ms"] = trip.worst;
    state.counters["mean_frame_ms"] = trip.total / std::max(trip.count, 1);
    state.counters["lobby_mean_frame_ms"] = lobby.total / std::max(lobby.count, 1);
}
BENCHMARK(BM_LobbyToLevelFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
