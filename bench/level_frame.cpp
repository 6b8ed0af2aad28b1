// A frame of a level in play: 50 cats, the hint sequence running, a pan in progress, measured
// as the engine's update of one frame, against an empty engine frame of the same run.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/PanGestureRecognizer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/space/Camera.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/GameData.h"
#include "game/main/CatObject.h"
#include "game/main/GameController.h"
#include "game/main/Level.h"

#include <benchmark/benchmark.h>

namespace {

// Times one engine step while a finger drags a level made in code, so no level file is read.
// BuildLevel makes the map and cats from flat pictures and stands in for the controller's map
// loader. LevelInPlay prepares the global data, camera and controller, loads the level, starts the
// hint and presses the finger down. Frame() continues that same touch, so it depends on the press
// made in the constructor.
std::shared_ptr<engine::Sprite> Picture(int w, int h) {
    auto texture = engine::Texture::FromPixels(
        "p", w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 128));
    return engine::Sprite::Create(texture, 100);
}

engine::GameObject* BuildLevel() {
    auto& root = engine::GameObject::Create(
        "Level_1", nullptr, &engine::Engine::Current().Scenes().ActiveScene(), false);
    root.AddComponent<game::Level>();
    auto& map = engine::GameObject::Create("Map", &root.transform());
    auto& r = map.AddComponent<engine::SpriteRenderer>();
    r.sprite = Picture(400, 680); // 4 x 6.8 units, scaled up to the level's size
    // The 4 x 6.8 unit picture becomes 40 units wide and 34 high.
    map.transform().SetLocalScale({10, 5, 1});
    for (int i = 0; i < 50; ++i) {
        auto& cat = engine::GameObject::Create(std::to_string(i + 1), &root.transform());
        // Ten columns by five rows; the integer division picks the row. For i = 23 that is column
        // 3, row 2, at (-6.5, -2).
        cat.transform().SetLocalPosition({-17.0f + 3.5f * (i % 10), -14.0f + 6.0f * (i / 10), 0});
        cat.AddComponent<engine::SpriteRenderer>().sprite = Picture(100, 100);
        cat.AddComponent<game::CatObject>().id = i + 1;
    }
    // Activated only after the map and all the cats are attached, so the level comes alive with
    // its children in place.
    root.SetActive(true);
    return &root;
}

struct LevelInPlay {
    engine::Engine engine;
    std::unique_ptr<game::CollectionItemConfig> config;
    game::GameController* controller = nullptr;
    float x = 540;
    float dir = 1;

    LevelInPlay() {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        engine::Screen::SetSize(1080, 1920);
        game::GameData::SetInstance(std::make_unique<game::GameData>());
        std::vector<game::CollectionItemData> items{{1, "A", "", "", false, {"Levels/Level_1"}}};
        config = std::make_unique<game::CollectionItemConfig>(
            std::move(items), std::vector<game::ProgressHintRewardData>{},
            std::vector<game::LevelLegendaryData>{});
        config->OnMapValue();
        auto& cam = engine::GameObject::Create("Camera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<engine::Camera>();
        auto& host = engine::GameObject::Create("GameController");
        controller = &host.AddComponent<game::GameController>();
        controller->config = config.get();
        // Must be set before LoadLevel. It ignores the path it is given, so the "Levels/Level_1"
        // named in the config is not opened.
        controller->mapLoader = [](const std::string&) { return BuildLevel(); };
        controller->camMoveSpeedWhenHint = 0.001f; // keeps the hint sequence running
        engine.Step(1.0 / 60);
        controller->LoadLevel(1);
        controller->ZoomIn(0.5f, 0.01f, {});
        for (int i = 0; i < 5; ++i) {
            engine.Step(1.0 / 60);
        }
        controller->CheckCanHint();
        controller->Hint({});
        engine::Input::Current().FeedTouch(0, {x, 960}, engine::TouchPhase::Began);
        // The press gets a step of its own, so the recogniser sees it before the first move
        // arrives.
        engine.Step(1.0 / 60);
    }

    void Frame() {
        // The finger keeps moving back and forth, so the pan updates every frame.
        x += 6 * dir;
        // From 540 the finger reaches 900 after 60 frames, which is still inside; the next frame
        // gives 906 and turns it. The step back lands on 900, so it does not turn again at once.
        // The left end works alike, at 174 and 180.
        if (x > 900 || x < 180) {
            dir = -dir;
        }
        engine::Input::Current().FeedTouch(0, {x, 960}, engine::TouchPhase::Moved);
        engine.Step(1.0 / 60);
    }
};

void BM_LevelFrame(benchmark::State& state) {
    LevelInPlay level;
    for (auto _ : state) {
        level.Frame();
    }
    // Shows whether the pan was still executing after the last frame; at 0 the timing cannot be
    // read as that of a panning level.
    state.counters["panning"] = level.controller->PanGesture()->IsExecuting() ? 1 : 0;
}
BENCHMARK(BM_LevelFrame);

void BM_EmptyEngineFrame(benchmark::State& state) {
    engine::Engine engine;
    for (auto _ : state) {
        engine.Step(1.0 / 60);
    }
}
BENCHMARK(BM_EmptyEngineFrame);

} // namespace

BENCHMARK_MAIN();
