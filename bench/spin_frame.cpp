// A frame of the lucky wheel turning with its chase lights (the tween, the lamps' routine and
// the popup's layout), measured as the engine's update of one frame, against an empty engine
// frame of the same run. The worst frame of a whole spin is reported as a counter.
#include "engine/base/DeviceClock.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/lobby/claim/ClaimItemPopup.h"
#include "game/lobby/spin/SpinPopup.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr double FRAME = 1.0 / 60;

struct WheelScene {
    engine::Engine engine;
    game::SpinPopup* spin = nullptr;

    WheelScene() {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        engine::DeviceClock::Install(std::make_unique<engine::FixedClock>(1700000000, 0));
        engine::Screen::SetSize(1080, 1920);
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        game::RegisterGameComponents();
        game::GameData::SetInstance(game::GameData::CreateGameData());
        game::ClaimItemPopup::Create();
        spin = game::SpinPopup::Create();
        spin->Show();
        for (int i = 0; i < 30; ++i) {
            engine.Step(FRAME);
        }
    }
    ~WheelScene() {
        game::GameData::SetInstance(nullptr);
        engine::DeviceClock::Install(nullptr);
    }
    void StartSpin() {
        game::GameData::Instance()->StackFreeSpin();
        spin->SpinFree();
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine engine;
    for (auto _ : state) {
        engine.Step(FRAME);
    }
}
BENCHMARK(BM_EmptyFrame);

void BM_WheelTurningFrame(benchmark::State& state) {
    WheelScene scene;
    double worst = 0;
    int frames = 0;
    for (auto _ : state) {
        if (!scene.spin->running) {
            state.PauseTiming();
            // Let the claim popup open and go, then spin again.
            for (int i = 0; i < 90; ++i) {
                scene.engine.Step(FRAME);
            }
            scene.StartSpin();
            state.ResumeTiming();
        }
        auto start = std::chrono::steady_clock::now();
        scene.engine.Step(FRAME);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        worst = std::max(worst, ms);
        ++frames;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["frames"] = frames;
}
BENCHMARK(BM_WheelTurningFrame);

} // namespace

BENCHMARK_MAIN();
