/*
 * Drives the engine without a window, first frame by frame with made-up touches and then through
 * the whole run loop. Pictures are checked by reading pixels back or by loading the saved PNG, and
 * quitting is checked through the onQuit event. The loop ends either after a set number of frames
 * or on a process signal, and its return code tells whether the picture could be written. The last
 * test compares signatures of render lists, which change only when the drawn content does.
 */
#include "platform/headless/HeadlessApp.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/AppEvents.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/RenderListSignature.h"
#include "tests/support/CapturedLog.h"

#include <SDL_image.h>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace engine;

namespace {

// Draws a green square wherever the finger went down last.
void DrawMarker(RenderList& list, Vec2 screenPoint, int height) {
    // Clearing first makes each call replace the list's content, so one list can be reused for
    // several pictures.
    list.Clear();
    list.clearColor = {0.1f, 0.1f, 0.1f, 1};
    // Touches count y from the bottom and pictures from the top: a touch at y 20 in a picture 100
    // high is drawn around row 80.
    float x = screenPoint.x, y = static_cast<float>(height) - screenPoint.y;
    Vec2 corners[4] = {{x - 5, y - 5}, {x + 5, y - 5}, {x + 5, y + 5}, {x - 5, y + 5}};
    Vec2 uvs[4] = {};
    list.AddQuad(nullptr, corners, uvs, {0, 1, 0, 1}, RenderMaterial::Default, {});
}

} // namespace

TEST(HeadlessAppTest, StepsExactFramesAndFeedsSyntheticTouches) {
    Engine engine;
    HeadlessApp app({200, 100});
    EXPECT_EQ(Screen::width(), 200);
    for (int i = 0; i < 60; ++i) {
        app.Step(engine);
    }
    // Sixty steps make exactly one second, so a step lasts 1/60 s whatever the real time taken.
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-12);

    HeadlessApp::TouchDown({50, 20});
    app.Step(engine);
    Input& input = Input::Current();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{50, 20}));
    HeadlessApp::TouchUp({50, 20});
    app.Step(engine);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

    OffscreenTarget* frame = app.Render([](RenderList& l) { DrawMarker(l, {50, 20}, 100); });
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 200);
    EXPECT_EQ(frame->PixelAt(50, 80).g, 255); // y up on screen, y down in the picture
    // The mirrored row holds only the dark clear colour, 0.1 or about 26 of 255, which proves that
    // the marker was not drawn upside down.
    EXPECT_LT(frame->PixelAt(50, 20).g, 64);
}

TEST(HeadlessAppTest, RunSavesTheLastFrameAndQuits) {
    std::filesystem::path png = std::filesystem::temp_directory_path() /
                                ("catseek-headless-" + std::to_string(getpid()) + ".png");
    Engine engine;
    HeadlessOptions options{64, 32};
    options.frames = 5;
    options.screenshotPath = png;
    HeadlessApp app(options);
    int quits = 0;
    auto c = AppEvents::Current().onQuit.Subscribe([&] { ++quits; });
    int built = 0;
    // The callback counts how often a list is asked for; the run steps five frames but needs a
    // picture only for the last.
    int code = app.Run(engine, [&](RenderList& l) {
        ++built;
        DrawMarker(l, {10, 10}, 32);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_EQ(built, 1); // only the saved frame is drawn
    EXPECT_EQ(quits, 1);
    SDL_Surface* saved = IMG_Load(png.c_str());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, 64);
    EXPECT_EQ(saved->h, 32);
    SDL_FreeSurface(saved);
    std::filesystem::remove(png);

    // A path that cannot be written fails the run with the reason logged: a folder nobody can
    // make, and a device where every write fails as on a full disk.
    for (const char* path : {"/proc/no/such/dir/x.png", "/dev/full"}) {
        SCOPED_TRACE(path);
        Engine second;
        options.screenshotPath = path;
        HeadlessApp failing(options);
        testsupport::CapturedLog log;
        EXPECT_EQ(failing.Run(second, [](RenderList& l) { DrawMarker(l, {1, 1}, 32); }), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("cannot write ") + path));
    }
}

TEST(HeadlessAppTest, SighupQuitsTheRunLikeSigterm) {
    QuitSignals::Install();
    for (int signal : {SIGHUP, SIGTERM}) {
        Engine engine;
        HeadlessOptions options{16, 16};
        // Far more frames than the test could want, so that only the signal can end the run early.
        options.frames = 100000;
        HeadlessApp app(options);
        int quits = 0;
        auto c = AppEvents::Current().onQuit.Subscribe([&] { ++quits; });
        int frames = 0;
        struct Raiser : Component {
            // Points at the test's own counter and has no default, so it must be set before Run
            // makes the first Update.
            int* frames;
            int signal;
            void Update() override {
                // Raised from inside the third Update, so the signal arrives while the loop is in
                // the middle of a frame.
                if (++*frames == 3) {
                    raise(signal);
                }
            }
        };
        auto& raiser = GameObject::Create("raiser").AddComponent<Raiser>();
        raiser.frames = &frames;
        raiser.signal = signal;
        EXPECT_EQ(app.Run(engine, [](RenderList&) {}), 0);
        EXPECT_EQ(quits, 1) << "the game saves on quit";
        EXPECT_LT(Time::frameCount(), 10);
        // Forgets the signal just handled, so that the next pass, or a later test, doesn't begin
        // with a quit already asked for.
        QuitSignals::Clear();
    }
}

TEST(RenderListSignatureTest, ChangesWithWhatIsShownOnly) {
    RenderList a, b;
    DrawMarker(a, {10, 10}, 100);
    DrawMarker(b, {10, 10}, 100);
    EXPECT_EQ(RenderListSignature(a), RenderListSignature(b));
    DrawMarker(b, {11, 10}, 100);
    EXPECT_NE(RenderListSignature(a), RenderListSignature(b));
    // Puts b back to the same picture as a, now with a text added, so that the next comparison
    // differs in the text alone.
    DrawMarker(b, {10, 10}, 100);
    TextDraw t;
    t.text = "3";
    b.AddText(t, {});
    std::uint64_t three = RenderListSignature(b);
    b.texts[0].text = "4";
    EXPECT_NE(RenderListSignature(b), three);
}
