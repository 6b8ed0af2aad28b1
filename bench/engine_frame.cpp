// One frame of the engine loop with 1,000 objects, 200 running tweens and 200 waiting routines,
// against an empty frame and the 16.7 ms budget of a 60 Hz frame; and the heap allocations of
// starting and completing a tween or a routine, counted by replacing the global operator new.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {
std::size_t allocations = 0;
}

// The replacement pairs malloc with free on purpose; GCC cannot see that it is one allocator.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace engine;

constexpr double FRAME = 1.0 / 60.0;
constexpr double BUDGET_SECONDS = 1.0 / 60.0;

struct Mover : Component {
    float phase = 0;
    void Update() override { phase += 0.01f; }
};

Routine WaitLong() {
    co_await WaitSeconds(1e9);
}
Routine OneFrame() {
    co_await WaitFrames(1);
}

// The scene of the budget: objects updating, tweens running for ever, routines waiting.
struct BusyScene {
    Engine engine;
    std::vector<Mover*> movers;
    explicit BusyScene(int objects = 1000, int tweens = 200, int routines = 200) {
        for (int i = 0; i < objects; ++i) {
            GameObject& o = GameObject::Create("object " + std::to_string(i));
            movers.push_back(&o.AddComponent<Mover>());
        }
        for (int i = 0; i < tweens; ++i) {
            TransformTween::Move(movers[i]->transform(), {5, 5, 0}, 1.0)
                .SetLoops(-1, LoopType::Yoyo)
                .SetEase(Ease::InOutSine);
        }
        for (int i = 0; i < routines; ++i) {
            StartRoutine(*movers[i], WaitLong());
        }
        for (int i = 0; i < 5; ++i) {
            engine.Step(FRAME); // Start, first tween updates, lists settle
        }
    }
};

void ReportFrame(benchmark::State& state, std::size_t allocs) {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
}

void BM_EmptyFrame(benchmark::State& state) {
    BusyScene scene(0, 0, 0);
    std::size_t before = allocations;
    for (auto _ : state) {
        scene.engine.Step(FRAME);
    }
    ReportFrame(state, allocations - before);
}
BENCHMARK(BM_EmptyFrame);

void BM_BusyFrame(benchmark::State& state) {
    BusyScene scene;
    std::size_t before = allocations;
    for (auto _ : state) {
        scene.engine.Step(FRAME);
    }
    ReportFrame(state, allocations - before);
    state.counters["share_of_60Hz_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * BUDGET_SECONDS,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BusyFrame);

// Each iteration: a tween starts, runs its one frame and completes.
void BM_TweenStartAndComplete(benchmark::State& state) {
    BusyScene scene(10, 0, 0);
    Transform& t = scene.movers[0]->transform();
    std::size_t before = allocations;
    for (auto _ : state) {
        TransformTween::MoveX(t, 1, 0.0).OnComplete([&t] { benchmark::DoNotOptimize(&t); });
        scene.engine.Step(FRAME);
        scene.engine.Step(FRAME);
    }
    state.counters["allocs_per_tween"] = benchmark::Counter(
        static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenStartAndComplete);

// Each iteration: a routine starts, waits one frame and ends.
void BM_RoutineStartAndComplete(benchmark::State& state) {
    BusyScene scene(10, 0, 0);
    std::size_t before = allocations;
    for (auto _ : state) {
        StartRoutine(*scene.movers[0], OneFrame());
        scene.engine.Step(FRAME);
    }
    state.counters["allocs_per_routine"] = benchmark::Counter(
        static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RoutineStartAndComplete);

} // namespace

BENCHMARK_MAIN();
