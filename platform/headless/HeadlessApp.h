#pragma once

#include "engine/render/RenderList.h"
#include "platform/AppBackend.h"
#include "platform/headless/OffscreenTarget.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

namespace engine {

class Engine;

struct HeadlessOptions {
    int width = 540; // the screen, in pixels
    int height = 960;
    std::filesystem::path contentDir;     // the default font is found here
    std::filesystem::path screenshotPath; // save the last frame here
    int frames = 0;                       // 0: run until the app quits
    // Unbounded runs keep to real time (sleeping between frames) so a headless game left
    // running does not burn a core; bounded runs go as fast as they can. The clock steps
    // exactly FRAME either way.
    bool realTime = true;
};

// The headless backend: a deterministic clock of exactly 1/60 s per frame, silent audio (the
// engine's headless device), synthetic input through the engine's touch feed, and frames drawn
// offscreen by the window's renderer on SDL's software renderer, so screenshots work without a
// display.
class HeadlessApp final : public AppBackend {
public:
    static constexpr double FRAME = 1.0 / 60.0;

    // Sets the engine's screen to the size and installs the silent audio device in the current
    // engine.
    explicit HeadlessApp(HeadlessOptions options);
    ~HeadlessApp() override;

    // One frame of exactly FRAME seconds.
    void Step(Engine& engine);
    // Builds and draws the current frame offscreen; null when no target could be made.
    OffscreenTarget* Render(const FrameBuilder& build);
    // Runs frames until the app quits or `frames` are done, saving the last one when asked.
    // Returns the exit code.
    int Run(Engine& engine, const FrameBuilder& build) override;
    // Makes Run stop after the current frame (signal handlers may call it).
    void Stop() { stopRequested = true; }

    // Synthetic input, in screen pixels (origin bottom-left, y up), fed to the current engine.
    static void TouchDown(Vec2 position, int finger = 0);
    static void TouchMove(Vec2 position, int finger = 0);
    static void TouchUp(Vec2 position, int finger = 0);
    static void Wheel(Vec2 focus, float factor);

    const RenderList& LastList() const { return list; }

private:
    HeadlessOptions options;
    std::unique_ptr<OffscreenTarget> target;
    RenderList list;
    std::atomic<bool> stopRequested{false};
};

} // namespace engine
