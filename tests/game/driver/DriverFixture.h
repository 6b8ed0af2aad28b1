/*
 * Provides the world in which the driver tests run: a small screen built in code and a
 * DriverSession that starts it on an in-memory store. SetUp prepares the store, the counters, a
 * scratch folder and the session, but starts nothing; a test calls Start itself or lets the script
 * do it. Scripts and taps then reach the buttons, whose clicks land in static counters that the
 * tests read. Those statics outlive a session, so SetUp clears them each time.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/device/AppEvents.h"
#include "engine/device/WorldControls.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/driver/DriverSession.h"
#include "game/driver/Script.h"
#include "game/driver/ScriptRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

namespace drivertest {

// A button that counts its clicks.
class CountingButton : public engine::Component, public engine::PointerHandler {
public:
    // Static because the buttons are made inside TestScreen::Build, where a test holds no
    // reference to them. The count is the sum over all buttons.
    static inline int clicks = 0;
    // Runs after the click is counted. Tests use it to break a record or to abort in the middle of
    // a run.
    static inline std::function<void()> onClick;
    void OnPointerClick(const engine::PointerEventData&) override {
        ++clicks;
        if (onClick) {
            onClick();
        }
    }

protected:
    bool WantsUpdate() const override { return false; }
};

// A small screen for the driver: a canvas with two buttons named btn_play (the second one is
// the one drawn later), a hidden panel with btn_hidden, a label, a cover over btn_covered, and
// a quit button that asks the app to end.
struct TestScreen {
    static constexpr const char* NAME = "TestScreen";
    // Goes up with each build of the scene, so a test can tell a real restart from a scene that
    // was simply kept.
    static inline int builds = 0;

    static engine::RectTransform& Box(const char* name, engine::Transform& parent, engine::Vec2 pos,
                                      engine::Vec2 size) {
        auto& rect =
            engine::GameObject::Create(name, &parent).AddComponent<engine::RectTransform>();
        rect.anchoredPosition = pos;
        rect.sizeDelta = size;
        return rect;
    }
    static engine::GameObject& Button(const char* name, engine::Transform& parent,
                                      engine::Vec2 pos) {
        auto& rect = Box(name, parent, pos, {200, 100});
        rect.gameObject().AddComponent<engine::Image>();
        rect.gameObject().AddComponent<CountingButton>();
        // The label is a child object as large as the button, and its text carries the button's
        // name: btn_play reads "Go btn_play".
        auto& label = Box("Label", rect.transform(), {0, 0}, {200, 100});
        label.gameObject().AddComponent<engine::Text>().text = std::string("Go ") + name;
        return rect.gameObject();
    }
    static void Build(engine::Scene&) {
        ++builds;
        auto& canvasObject = engine::GameObject::Create("Canvas");
        canvasObject.AddComponent<engine::RectTransform>();
        auto& canvas = canvasObject.AddComponent<engine::Canvas>();
        canvas.referenceResolution = {540, 960};
        engine::Transform& c = canvasObject.transform();
        Button("btn_play", c, {0, 300});
        auto& panel = Box("Panel", c, {0, 0}, {540, 960});
        // Has the same name as the button above, so the bare name matches two objects and a path
        // such as Panel/btn_play is needed to pick this one.
        Button("btn_play", panel.transform(), {0, -300});
        auto& hidden = Box("Hidden", c, {0, 0}, {100, 100});
        // Zero alpha on the parent makes the button invisible while it stays active in the
        // hierarchy, which keeps the two states apart in the tests.
        hidden.gameObject().AddComponent<engine::CanvasGroup>().alpha = 0;
        Button("btn_hidden", hidden.transform(), {0, 0});
        Button("btn_covered", c, {0, 100});
        // Shares its centre with btn_covered and is larger, 300x150 against 200x100. It is created
        // later, so it lies on top and takes the tap.
        auto& cover = Box("Cover", c, {0, 100}, {300, 150});
        cover.gameObject().AddComponent<engine::Image>();
        auto& label = Box("txt_progress", c, {0, -100}, {300, 60});
        label.gameObject().AddComponent<engine::Text>().text = "Level 7";
        auto& quit = Box("btn_quit", c, {0, -420}, {200, 100});
        quit.gameObject().AddComponent<engine::Image>();
        quit.gameObject().AddComponent<QuitOnClick>();
    }

    class QuitOnClick : public engine::Component, public engine::PointerHandler {
    public:
        void OnPointerClick(const engine::PointerEventData&) override {
            engine::AppEvents::Current().RequestQuit();
        }

    protected:
        bool WantsUpdate() const override { return false; }
    };
};

// A driven run over the test screen with an in-memory store; the runner writes into a string.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        // The controls are static and keep what a script set, so they are reset both before and
        // after each test.
        engine::WorldControls::Reset();
        CountingButton::clicks = 0;
        CountingButton::onClick = nullptr;
        TestScreen::builds = 0;
        std::random_device rd;
        // The random number keeps test processes that run side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("catseek-driver-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        game::SessionSetup setup;
        setup.clockStart = 1'767'261'600; // 2026-01-01 10:00 UTC
        // Runs at each start of the session, restarts included, which is why the scene is
        // registered here and not once in SetUp.
        setup.start = [](engine::Engine& e, std::vector<engine::Connection>&) {
            e.Scenes().Register(TestScreen::NAME, TestScreen::Build);
            return e.Scenes().LoadScene(TestScreen::NAME);
        };
        session = std::make_unique<game::DriverSession>(setup);
    }
    void TearDown() override {
        // The session ends first, while the store, the controls and the folder it works with are
        // still there.
        session.reset();
        engine::WorldControls::Reset();
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Runs `text` as a script; the runner's output goes to `output`.
    int RunScript(const std::string& text) {
        auto script = game::Script::Parse(text);
        if (!script) {
            // A script that does not parse never reaches the runner. The result is -1, apart from
            // the runner's own 0 and 1, and `output` holds the parser's message.
            output = script.Error();
            return -1;
        }
        char* buffer = nullptr;
        std::size_t size = 0;
        std::FILE* out = open_memstream(&buffer, &size);
        int code = 0;
        {
            // The inner block ends the runner while `out` is still open, so nothing it writes on
            // its way out can meet a closed stream.
            game::ScriptRunner runner(*session, dir, out);
            code = runner.Run(script.Value());
        }
        // The buffer and its size are final only once the stream is closed, and the memory is then
        // the caller's to free.
        std::fclose(out);
        output.assign(buffer, size);
        std::free(buffer);
        return code;
    }

    std::filesystem::path dir;
    std::unique_ptr<game::DriverSession> session;
    std::string output;
};

} // namespace drivertest
