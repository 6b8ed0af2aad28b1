// The loading screen's frames, from the entry scene's first frame to the hand-over (the lobby's
// first frame included), on a second run in the headless backend: engine step plus render-list
// build, through the game's real start (SDK services with no remote URL, adverts that never fill).
// Each frame must stay under 33 ms; the reference is a frame of the same engine with nothing
// loaded, measured in the same run. Arg 1 paces the frames at 60 Hz as a window's vsync does,
// so the pictures decoding on workers get the wall time they have in the game.
#include "bench/SecondRun.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "game/GameScenes.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/entry/GameEntry.h"
#include "kit/config/KitConfigManager.h"
#include "kit/object/KitResource.h"
#include "sdk/services/ConsentAnswer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <thread>

namespace {

using benchrun::ContentDir;
using benchrun::Folder;
using benchrun::PrepareStore;
using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_LoadingFrames(benchmark::State& state) {
    engine::Resources::SetRoot(ContentDir());
    bool paced = state.range(0) != 0;
    double worst = 0, total = 0;
    int frames = 0, worstAt = 0;
    for (auto _ : state) {
        PrepareStore();
        engine::Engine engine;
        engine::RenderListBuilder builder;
        engine::RenderList list;
        game::GameScenes::Start(engine, {Folder(), {"no-fill", 1, false, false}});
        for (int i = 0; i < 2000; ++i) {
            auto start = Clock::now();
            engine.Step(1.0 / 60);
            list.Clear();
            builder.Build(list);
            double ms = Milliseconds(Clock::now() - start);
            if (ms > worst) {
                worst = ms;
                worstAt = i + 1;
            }
            total += ms;
            ++frames;
            if (paced) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
            }
            auto* entry = game::GameEntry::Instance();
            if (entry && !entry->isLoadingScene) {
                break;
            }
        }
        if (!game::GameEntry::Instance() || game::GameEntry::Instance()->isLoadingScene) {
            state.SkipWithError("the loading screen did not hand over");
            return;
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_number"] = worstAt; // 1: the entry's start, last: the lobby's build
    state.counters["mean_frame_ms"] = total / std::max(frames, 1);
    state.counters["frames_per_load"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_LoadingFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::RenderListBuilder builder;
    engine::RenderList list;
    for (auto _ : state) {
        engine.Step(1.0 / 60);
        list.Clear();
        builder.Build(list);
    }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
