/*
 * Runs the engine without a window: Run steps it by a fixed time per frame and leaves drawing out
 * until a picture is needed. That is the last frame of a bounded run with a screenshot path, a
 * request through the capture provider that Run installs, or a direct call to Render. These share
 * one render list and one offscreen target. The constructor and the touch methods work on the
 * current engine, so one must exist before they are called.
 */
#include "platform/headless/HeadlessApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/device/AppEvents.h"
#include "engine/device/Screen.h"
#include "engine/device/ScreenCapture.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/SdlTextCache.h"

#include <chrono>
#include <thread>

namespace engine {

HeadlessApp::HeadlessApp(HeadlessOptions opts) : options(std::move(opts)) {
    Screen::SetSize(options.width, options.height);
    Screen::SetDpiScale(1);
    Engine::Current().System<AudioSystem>().SetDevice(std::make_unique<HeadlessAudioDevice>());
}

HeadlessApp::~HeadlessApp() = default;

void HeadlessApp::Step(Engine& engine) {
    engine.Step(FRAME);
}

// The target is made on the first call and reused, so the returned pointer stays owned by this
// object and the next call draws over its pixels. After a failed creation it is still empty, and
// the next call tries again.
OffscreenTarget* HeadlessApp::Render(const FrameBuilder& build) {
    build(list);
    if (list.width <= 0 || list.height <= 0) {
        list.width = Screen::width();
        list.height = Screen::height();
    }
    if (!target) {
        auto made = OffscreenTarget::Create(list.width, list.height,
                                            SdlTextCache::DefaultFontPath(options.contentDir));
        if (!made) {
            Log::Error(made.Error());
            return nullptr;
        }
        target = std::move(made.Value());
    }
    target->Render(list);
    return target.get();
}

namespace {

std::shared_ptr<Texture> FrameOf(const OffscreenTarget* target) {
    return target
               ? Texture::FromPixels("frame", target->width(), target->height(), target->Pixels())
               : nullptr;
}

// Through the game's screenshot saver when one is installed, else the target's own PNG writer.
bool SaveShot(const OffscreenTarget* shot, const std::filesystem::path& path) {
    ScreenCapture& capture = ScreenCapture::Current();
    if (!shot || !capture.HasSaver()) {
        return shot && shot->SavePng(path);
    }
    auto frame = FrameOf(shot);
    bool saved = frame && capture.Save(*frame, path);
    if (saved) {
        Log::Info("screenshot saved to " + path.string());
    }
    return saved;
}

} // namespace

int HeadlessApp::Run(Engine& engine, const FrameBuilder& build) {
    AppEvents& app = engine.System<AppEvents>();
    ScreenCapture& capture = engine.System<ScreenCapture>();
    // The provider refers to `build` by reference, so both ways out of Run remove it before
    // returning.
    capture.SetProvider([this, &build] { return FrameOf(Render(build)); });
    auto next = std::chrono::steady_clock::now();
    bool pace = options.realTime && options.frames <= 0;
    for (int frame = 1; !app.quitRequested() && !stopRequested && !QuitSignals::Requested();
         ++frame) {
        Step(engine);
        bool last = options.frames > 0 && frame >= options.frames;
        // The screenshot path matters in bounded runs only: with frames = 3 the third step is
        // followed by one draw and a save, and a failed save makes the exit code 1.
        if (last) {
            if (options.screenshotPath.empty()) {
                break;
            }
            OffscreenTarget* shot = Render(build);
            capture.SetProvider(nullptr);
            app.RequestQuit();
            return SaveShot(shot, options.screenshotPath) ? 0 : 1;
        }
        if (pace) {
            // Deadlines are counted from the previous deadline, not from now, so lost time is
            // caught up: if the first frame takes 30 ms, its sleep returns at once and the second
            // has about 3 ms left before its deadline at 33.3 ms.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }
    capture.SetProvider(nullptr);
    app.RequestQuit();
    return 0;
}

void HeadlessApp::TouchDown(Vec2 position, int finger) {
    Input::Current().FeedTouch(finger, position, TouchPhase::Began);
}

void HeadlessApp::TouchMove(Vec2 position, int finger) {
    Input::Current().FeedTouch(finger, position, TouchPhase::Moved);
}

void HeadlessApp::TouchUp(Vec2 position, int finger) {
    Input::Current().FeedTouch(finger, position, TouchPhase::Ended);
}

void HeadlessApp::Wheel(Vec2 focus, float factor) {
    Input::Current().FeedWheelPinch(focus, factor);
}

} // namespace engine
