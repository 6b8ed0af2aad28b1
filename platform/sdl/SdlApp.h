#pragma once

#include "engine/base/Result.h"
#include "engine/render/RenderList.h"
#include "platform/AppBackend.h"
#include "platform/sdl/SdlWindow.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Texture;

class DeferredAudioDevice;
class Engine;
class SdlRenderer;

struct SdlAppOptions {
    SdlWindowOptions window;
    std::filesystem::path contentDir;     // the default font is found here
    std::filesystem::path screenshotDir;  // where F12 saves
    std::filesystem::path screenshotPath; // with frames: save the last frame here and exit
    int frames = 0;                       // 0: run until the app quits
    // Runs between frames, after input is read and before the engine steps (a driver such as
    // the level bot feeds its synthetic touches here).
    std::function<void()> beforeStep;
    // F10: the app writes a dump of its UI tree.
    std::function<void()> dumpTree;
};

// The windowed backend: window, renderer, input, sound and the frame loop.
class SdlApp final : public AppBackend {
public:
    // False, with a message telling the player how to run headless instead, when there is no
    // display: SDL would otherwise fall back to an invisible offscreen window without a word.
    // An SDL_VIDEODRIVER set by the caller is respected as given.
    static bool DisplayAvailable(std::string& message);

    // Starts SDL video, opens the window and installs the sound device in the current engine (so
    // do this before any clip is loaded). The sound output itself opens on a thread once the
    // first frame is presented; what plays before that is carried over to it.
    static Result<std::unique_ptr<SdlApp>> Start(const SdlAppOptions& options);
    ~SdlApp() override;
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Draws and presents one frame of what the engine holds now, before its first step, so the
    // window shows the game at once while the rest of the start runs; the sound output starts
    // opening after it. Run does the same at its first frame when this was not called.
    void PresentFirstFrame(const FrameBuilder& build);
    // Runs frames until the app quits, or for `frames` frames. Returns the exit code.
    int Run(Engine& engine, const FrameBuilder& build) override;

    SdlWindow& Window() { return *window; }
    // Frames actually drawn and presented; frames whose render list did not change are not.
    int FramesDrawn() const { return framesDrawn; }

private:
    SdlApp() = default;
    bool DrawFrame(const FrameBuilder& build, bool force, const std::filesystem::path& shot);
    void OpenSound();
    // The drawn frame (before it is presented) as a texture, or null.
    std::shared_ptr<Texture> ReadFrame();
    // Through the game's screenshot saver when one is installed, else the backend's own.
    bool SaveShot(const std::filesystem::path& shot);

    SdlAppOptions options;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlRenderer> renderer;
    DeferredAudioDevice* audio = nullptr; // owned by the engine's audio system
    RenderList list;
    std::uint64_t shownSignature = 0;
    bool shownAny = false;
    int framesDrawn = 0;
};

} // namespace engine
