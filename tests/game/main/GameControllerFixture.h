/*
 * Sets up a playable game scene without any content files: screen, camera, canvas markers,
 * gameplay screen and controller are created in code, and the controller's map loader is replaced
 * by BuildMap. A test may change the cats, then calls PlayLevel, which makes the level the
 * player's current one, loads it and runs a frame. Taps are fed as touches at points converted
 * from world to screen through the camera, so they follow the same input path as a player's
 * finger.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/space/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/config/CollectionItemConfig.h"
#include "game/main/GameController.h"
#include "game/main/GameControllerUI.h"
#include "tests/game/data/RecordFixture.h"
#include "tests/game/main/LevelFixture.h"
#include "tests/support/TestApp.h"

#include <functional>
#include <memory>

namespace gamecontrollertest {

// A 1080 x 1920 screen with bars covering 20 % (top) and 10 % (bottom) of the half height, a
// camera, an error mark, a gameplay screen and a controller whose levels are built in code:
// levels 1-2 belong to normal cat 7, level 3 to legendary cat 9 with 90 seconds.
class GameControllerFixture : public recordtest::RecordFixture {
protected:
    static constexpr float MAP_W = 20;
    // Chosen so the framing gives round numbers: at camera size 20 the view is 40 high, the bars
    // take 4 and 2, and 34 remain for the map.
    static constexpr float MAP_H = 34;

    void SetUp() override {
        RecordFixture::SetUp();
        engine::Screen::SetSize(1080, 1920);
        game::GameData::SetInstance(std::make_unique<game::GameData>());
        config = Catalogue();
        auto& camObject = engine::GameObject::Create("Main Camera");
        camObject.transform().SetPosition({0, 0, -10});
        // The controller gets no camera from here, so this object has to exist before the first
        // frame.
        camera = &camObject.AddComponent<engine::Camera>();
        BuildCanvas();
        auto& ui =
            engine::GameObject::Create("GameplayScreen").AddComponent<game::GameControllerUI>();
        screen = &ui;
        auto& host = engine::GameObject::Create("GameController");
        controller = &host.AddComponent<game::GameController>();
        // The controller receives a plain pointer; the fixture owns the catalogue and has to keep
        // it while levels are played.
        controller->config = config.get();
        controller->gameControllerUi = screen;
        controller->errorMark = errorMark;
        controller->top_high = topHigh;
        controller->top_low = topLow;
        controller->bot_high = botHigh;
        controller->bot_low = botLow;
        controller->mapLoader = [this](const std::string& path) { return BuildMap(path); };
        // The fields above are filled before this first frame, so the controller never runs a
        // frame without them.
        app.Step();
    }

    static std::unique_ptr<game::CollectionItemConfig> Catalogue() {
        std::vector<game::CollectionItemData> items{
            {7, "Tom", "", "Icons/7", false, {"Levels/Level_1", "Levels/Level_2"}},
            {9, "Gold", "", "Icons/9", true, {"Levels/Level_3"}}};
        auto c = std::make_unique<game::CollectionItemConfig>(
            std::move(items), std::vector<game::ProgressHintRewardData>{},
            std::vector<game::LevelLegendaryData>{{1, 90, {}}});
        c->OnMapValue();
        return c;
    }

    engine::RectTransform& Marker(const char* name, float anchorY) {
        auto& go = engine::GameObject::Create(name, &canvas->transform());
        auto& rect = go.AddComponent<engine::RectTransform>();
        // Both anchors coincide and the size is zero, so the marker is a single point at a share
        // of the canvas height. That is how it stands for the edge of a bar.
        rect.anchorMin = rect.anchorMax = {0.5f, anchorY};
        rect.sizeDelta = {0, 0};
        return rect;
    }

    void BuildCanvas() {
        auto& go = engine::GameObject::Create("Canvas");
        canvas = &go.AddComponent<engine::Canvas>();
        go.AddComponent<engine::RectTransform>();
        topHigh = &Marker("top_high", 1.0f);
        // From 0.9 to 1.0 is a tenth of the full height, hence 20 % of the half height; the bottom
        // pair covers 0.05, hence 10 %.
        topLow = &Marker("top_low", 0.9f);
        botHigh = &Marker("bot_high", 0.05f);
        botLow = &Marker("bot_low", 0.0f);
        errorMark = &Marker("errorMark", 0.5f);
        errorMark->sizeDelta = {80, 80};
        auto& image = errorMark->gameObject().AddComponent<engine::Image>();
        image.raycastTarget = false;
        // Fully transparent until a wrong tap shows it.
        image.color = {1, 1, 1, 0};
    }

    // Cats: the layout for the level, set before LoadLevel; default four cats in a row.
    struct CatSpec {
        int id;
        float x, y;
        bool black = false;
    };
    std::vector<CatSpec> cats{{1, -6, 0}, {2, -2, 0}, {3, 2, 0}, {4, 6, 0}};

    // A map whose picture failed to load, as a missing or undecodable file leaves it.
    bool mapPictureMissing = false;

    // The path is ignored: whichever catalogued level is loaded gets the cats listed in the
    // fixture at that moment.
    engine::GameObject* BuildMap(const std::string&) {
        levelfixture::LevelBuilder builder(MAP_W, MAP_H);
        for (const CatSpec& c : cats) {
            builder.Cat(c.id, c.x, c.y).isBlack = c.black;
        }
        if (mapPictureMissing) {
            // The map's picture is the root's first child. It loses its sprite before activation,
            // so the controller never sees the picture whole.
            builder.root.transform()
                .GetChild(0)
                ->gameObject()
                .GetComponent<engine::SpriteRenderer>()
                ->sprite = nullptr;
        }
        builder.Activate();
        return &builder.root;
    }

    void PlayLevel(int level) {
        // Set before loading, because a level other than the player's current one is played
        // without touching progress or the stored record.
        game::GameData::Instance()->level = level;
        controller->LoadLevel(level);
        app.Step();
    }

    engine::Vec2 ScreenOf(engine::Vec3 world) const {
        return camera->WorldToScreenPoint(world).XY();
    }
    game::CatObject* Cat(int id) const {
        std::vector<game::CatObject*> all;
        // Passing true includes inactive objects. A map must be loaded; an id the level lacks
        // gives null.
        controller->Map()->GetComponentsInChildren(all, true);
        for (auto* c : all) {
            if (c->id == id) {
                return c;
            }
        }
        return nullptr;
    }

    // A tap: down in one frame, up in the next; returns after the frame that saw the release.
    void Tap(engine::Vec2 screenPoint) {
        engine::Input::Current().FeedTouch(0, screenPoint, engine::TouchPhase::Began);
        app.Step();
        engine::Input::Current().FeedTouch(0, screenPoint, engine::TouchPhase::Ended);
        app.Step();
    }
    // The point is converted once, with the camera as it stands now, so the camera should be at
    // rest when this is called.
    void TapWorld(engine::Vec3 world) { Tap(ScreenOf(world)); }

    testsupport::TestApp app;
    std::unique_ptr<game::CollectionItemConfig> config;
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* topHigh = nullptr;
    engine::RectTransform* topLow = nullptr;
    engine::RectTransform* botHigh = nullptr;
    engine::RectTransform* botLow = nullptr;
    engine::RectTransform* errorMark = nullptr;
    game::GameControllerUI* screen = nullptr;
    game::GameController* controller = nullptr;
};

} // namespace gamecontrollertest
