// Scrolling the collection screen over a catalogue of 200 cats: each frame of repeated flings
// (the drag that throws the grid, its glide, the spring at the far end, the rows recycled on
// the way), measured as the engine's update of one frame, against an empty engine frame and the
// same screen at rest, in the same run. The worst frame and the most live rows are counters.
#include "engine/base/DeviceClock.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameTypes.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/lobby/collection/CollectionPanel.h"
#include "tests/game/lobby/collection/TestCatalogue.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

constexpr double FRAME = 1.0 / 60;
constexpr int CATS = 200;

// The built content: this build's, or another build's named by CATSEEK_CONTENT (a benchmark
// build does not generate content itself).
std::filesystem::path ContentDir() {
    const char* dir = std::getenv("CATSEEK_CONTENT");
    return dir ? dir : CATSEEK_CONTENT_DIR;
}

struct CollectionScene {
    engine::Engine engine;
    std::unique_ptr<collectiontest::TestCatalogue> catalogue;
    game::CollectionPanel* panel = nullptr;
    int frame = 0;
    float direction = 1;

    CollectionScene() {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        engine::DeviceClock::Install(std::make_unique<engine::FixedClock>(1700000000, 0));
        engine::Screen::SetSize(1080, 1920);
        engine::Resources::SetRoot(ContentDir());
        game::RegisterGameComponents();
        catalogue =
            std::make_unique<collectiontest::TestCatalogue>(engine, CATS, 0, -1, ContentDir());
        game::GameData::SetInstance(game::GameData::CreateGameData());
        game::GameData::Instance()->level = 40;
        auto collection = std::make_unique<game::CatCollectionData>();
        for (int id = 1; id <= CATS; id += 3) {
            collection->UnlockCat(id, false);
            collection->NotifyCat(id);
        }
        game::CatCollectionData::Save(std::move(collection));
        panel = game::CollectionPanel::Create();
        panel->Show();
        for (int i = 0; i < 30; ++i) {
            engine.Step(FRAME);
        }
    }
    ~CollectionScene() {
        game::CatCollectionData::Save(nullptr);
        game::GameData::SetInstance(nullptr);
        catalogue.reset();
        engine::DeviceClock::Install(nullptr);
    }
    // A throw every second: down 8 frames, a fast drag of 6 frames, the finger lifts, and the
    // grid glides; at either end the next throws go the other way.
    void FeedInput() {
        engine::ListView& list = *panel->listView;
        engine::Vec2 at =
            list.gameObject().GetComponent<engine::RectTransform>()->ScreenRect().Center();
        int step = frame++ % 60;
        auto& input = engine::Input::Current();
        if (step == 0) {
            if (list.ScrollPosition() >= list.MaxScroll()) {
                direction = -1;
            } else if (list.ScrollPosition() <= 0) {
                direction = 1;
            }
            input.FeedTouch(0, at, engine::TouchPhase::Began);
        } else if (step <= 6) {
            input.FeedTouch(0, at + engine::Vec2{0, direction * 70.0f * step},
                            engine::TouchPhase::Moved);
        } else if (step == 7) {
            input.FeedTouch(0, at + engine::Vec2{0, direction * 420.0f}, engine::TouchPhase::Ended);
        }
    }
};

void BM_EmptyFrame(benchmark::State& state) {
    engine::Engine engine;
    for (auto _ : state) {
        engine.Step(FRAME);
    }
}
BENCHMARK(BM_EmptyFrame);

void BM_CollectionAtRestFrame(benchmark::State& state) {
    CollectionScene scene;
    for (auto _ : state) {
        scene.engine.Step(FRAME);
    }
}
BENCHMARK(BM_CollectionAtRestFrame);

void BM_CollectionFlingFrame(benchmark::State& state) {
    CollectionScene scene;
    double worst = 0;
    std::size_t mostLive = 0;
    float travelled = 0;
    float last = scene.panel->listView->ScrollPosition();
    for (auto _ : state) {
        scene.FeedInput();
        auto start = std::chrono::steady_clock::now();
        scene.engine.Step(FRAME);
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        worst = std::max(worst, ms);
        mostLive = std::max(mostLive, scene.panel->listView->LiveCells().size());
        travelled += std::abs(scene.panel->listView->ScrollPosition() - last);
        last = scene.panel->listView->ScrollPosition();
    }
    engine::ListView& list = *scene.panel->listView;
    state.counters["worst_frame_ms"] = worst;
    state.counters["most_live_rows"] = static_cast<double>(mostLive);
    // The view's rows, rounded up, plus the two the list may keep beyond it.
    state.counters["allowed_rows"] =
        std::ceil(list.ViewHeight() / game::CollectionPanel::CELL_SIZE) + 2;
    state.counters["rows_travelled"] = travelled / game::CollectionPanel::CELL_SIZE;
}
BENCHMARK(BM_CollectionFlingFrame);

} // namespace

BENCHMARK_MAIN();
