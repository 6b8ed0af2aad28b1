/*
 * Starts the windowed app on SDL's dummy drivers and runs it for a set number of frames, checking
 * the frame count, the quit event and the saved picture. The draw counter shows that a frame whose
 * list equals the last one is skipped. The last test stands outside the fixture, because it has to
 * take the display variables away to see the advice given when there is no display.
 */
#include "platform/sdl/SdlApp.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/device/AppEvents.h"
#include "engine/device/Screen.h"

#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;

namespace {

// The window backend on SDL's dummy video driver, which has no accelerated renderer: the run
// loop, the software fallback, idle frames and the screenshot all work without a display.
class SdlAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both drivers have to be named before SdlApp::Start, since SDL picks them when it
        // initialises.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        options.window.width = 120;
        options.window.height = 200;
        options.contentDir = CATSEEK_CONTENT_DIR;
    }
    void TearDown() override {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_AUDIODRIVER");
        // Only one test saves a picture; removing a file that isn't there is no error.
        std::filesystem::remove(shot);
    }
    // A red square of 10 x 10 at x. The position is the only thing that varies, so two lists
    // differ exactly when x does.
    static void Solid(RenderList& list, float x) {
        list.Clear();
        Vec2 corners[4] = {{x, 0}, {x + 10, 0}, {x + 10, 10}, {x, 10}};
        Vec2 uvs[4] = {};
        list.AddQuad(nullptr, corners, uvs, {1, 0, 0, 1}, RenderMaterial::Default, {});
    }

    Engine engine;
    SdlAppOptions options;
    std::filesystem::path shot = std::filesystem::temp_directory_path() /
                                 ("catseek-sdlapp-" + std::to_string(getpid()) + ".png");
};

} // namespace

TEST_F(SdlAppTest, RunsFramesFallsBackToSoftwareAndSavesTheLastFrame) {
    options.frames = 10;
    options.screenshotPath = shot;
    auto app = SdlApp::Start(options);
    ASSERT_TRUE(app) << app.Error();
    EXPECT_EQ(app.Value()->Window().RendererName(), "software");
    EXPECT_EQ(Screen::width(), 120);
    EXPECT_EQ(Screen::height(), 200);
    int quits = 0;
    auto c = AppEvents::Current().onQuit.Subscribe([&] { ++quits; });
    EXPECT_EQ(app.Value()->Run(engine, [](RenderList& l) { Solid(l, 5); }), 0);
    EXPECT_EQ(Time::frameCount(), 10);
    EXPECT_EQ(quits, 1);
    SDL_Surface* saved = IMG_Load(shot.c_str());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, 120);
    SDL_FreeSurface(saved);
}

TEST_F(SdlAppTest, AnUnchangedFrameIsNotDrawnAgain) {
    options.frames = 20;
    auto app = SdlApp::Start(options);
    ASSERT_TRUE(app) << app.Error();
    app.Value()->Run(engine, [](RenderList& l) { Solid(l, 5); });
    // All 20 lists are the same, so only the first reaches the renderer.
    EXPECT_EQ(app.Value()->FramesDrawn(), 1);

    Engine second;
    auto moving = SdlApp::Start(options);
    ASSERT_TRUE(moving);
    float x = 0;
    // The square moves one pixel a frame, so no list equals the one before and all 20 are drawn.
    moving.Value()->Run(second, [&](RenderList& l) { Solid(l, x += 1); });
    EXPECT_EQ(moving.Value()->FramesDrawn(), 20);
}

TEST_F(SdlAppTest, QuitBeforeAFrameEndsTheRunAtOnce) {
    auto app = SdlApp::Start(options);
    ASSERT_TRUE(app);
    // Asked for before Run, so the loop has to look for a quit before it steps its first frame;
    // the count stays 0 and the run still returns success.
    AppEvents::Current().RequestQuit();
    EXPECT_EQ(app.Value()->Run(engine, [](RenderList& l) { Solid(l, 1); }), 0);
    EXPECT_EQ(Time::frameCount(), 0);
}

TEST(SdlAppDisplayTest, NoDisplayTellsHowToRunHeadless) {
    const char* names[] = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* n : names) {
        if (const char* v = std::getenv(n)) {
            // The value is copied into a string before unsetenv, which may make the pointer from
            // getenv invalid. Variables that weren't set are not noted, and so stay unset
            // afterwards.
            saved.emplace_back(n, v);
        }
        unsetenv(n);
    }
    std::string message;
    EXPECT_FALSE(SdlApp::DisplayAvailable(message));
    EXPECT_NE(message.find("--headless"), std::string::npos);
    setenv("SDL_VIDEODRIVER", "offscreen", 1); // a driver asked for by name is respected
    EXPECT_TRUE(SdlApp::DisplayAvailable(message));
    unsetenv("SDL_VIDEODRIVER");
    for (auto& [n, v] : saved) {
        setenv(n.c_str(), v.c_str(), 1);
    }
}
