/*
 * Opens an SDL window and runs the game in it. Start brings up video, window, renderer and
 * devices, and the destructor takes them down again. Run then goes round once per frame: tick the
 * clock, drain the events, step the engine, draw, wait. DrawFrame builds the render list each time
 * but presents it only when there is a reason to, comparing its signature with the one last shown.
 * The first presented frame also starts the opening of the sound device.
 */
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/SdlTextureMemory.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/DeferredAudioDevice.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/device/AppEvents.h"
#include "engine/device/HeadlessVibrationDevice.h"
#include "engine/device/ScreenCapture.h"
#include "engine/device/Vibration.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "platform/sdl/QuitSignals.h"
#include "platform/sdl/RenderListSignature.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlDisplayLoss.h"
#include "platform/sdl/SdlFrameClock.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlRumbleDevice.h"
#include "platform/sdl/SdlScreenshot.h"
#include "platform/sdl/SdlTextCache.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <unistd.h>

namespace engine {

namespace {

const char* const HEADLESS_HINT =
    "Run it without a window: catseek --headless (add --screenshot out.png --frames 60 to save "
    "a frame),\nor give it a display, e.g. xvfb-run -s '-screen 0 1280x1024x24' catseek";

// A variable that is set but empty counts as unset, so `DISPLAY=` does not pass for a display.
bool EnvSet(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Milliseconds since the process started, from the kernel's start time (10 ms steps); -1 where
// it cannot be read.
long long MillisecondsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), {});
    // The command name may hold spaces: the fields after it start behind the last ')'.
    std::size_t from = stat.rfind(')');
    // The kernel gives the start time in ticks since boot, time asleep included, so it is compared
    // with CLOCK_BOOTTIME. An unreadable stat file leaves the string empty, and the search for ')'
    // then reports npos.
    timespec now{};
    long ticks = sysconf(_SC_CLK_TCK);
    if (from == std::string::npos || ticks <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return -1;
    }
    unsigned long long start = 0;
    // Field 22 (starttime) is the 20th after the name.
    if (std::sscanf(stat.c_str() + from + 1,
                    " %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s %*s "
                    "%*s %*s %*s %*s %*s %*s %llu",
                    &start) != 1) {
        return -1;
    }
    long long nowMs = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    // Multiplying before dividing keeps the fraction of a second: 12345 ticks at 100 per second
    // give 123450 ms, while dividing first would give 123000.
    return nowMs - static_cast<long long>(start * 1000 / static_cast<unsigned long long>(ticks));
}

long long WallClockMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

// Looks only at the environment and opens nothing, so Start can still fail after a true result.
// The message is written only when the result is false.
bool SdlApp::DisplayAvailable(std::string& message) {
    if (EnvSet("SDL_VIDEODRIVER") || EnvSet("DISPLAY") || EnvSet("WAYLAND_DISPLAY")) {
        return true;
    }
    message = std::string("catseek: no display to open a window on (DISPLAY and "
                          "WAYLAND_DISPLAY are not set).\n") +
              HEADLESS_HINT;
    return false;
}

Result<std::unique_ptr<SdlApp>> SdlApp::Start(const SdlAppOptions& options) {
    using R = Result<std::unique_ptr<SdlApp>>;
    // Remembers whether a driver was asked for by name. With SDL_VIDEODRIVER=dummy the invisible
    // driver is accepted below; when SDL picks it unasked, the start fails instead of running a
    // game nobody can see.
    bool chosen = EnvSet("SDL_VIDEODRIVER");
    sdltexturememory::Install();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        return R::Fail(std::string("catseek: cannot open the display: ") + SDL_GetError() + "\n" +
                       HEADLESS_HINT);
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!chosen && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return R::Fail(std::string("catseek: the display could not be opened (SDL fell back to "
                                   "its invisible '") +
                       driver + "' driver).\n" + HEADLESS_HINT);
    }
    // From here on the destructor balances SDL_InitSubSystem, so the return on a failed window
    // needs no clean-up of its own.
    std::unique_ptr<SdlApp> app(new SdlApp());
    app->options = options;
    auto window = SdlWindow::Create(options.window);
    if (!window) {
        return R::Fail(window.Error());
    }
    app->window = std::move(window.Value());
    app->renderer = std::make_unique<SdlRenderer>(
        app->window->Renderer(), SdlTextCache::DefaultFontPath(options.contentDir));
    auto audio = std::make_unique<DeferredAudioDevice>();
    // The audio system takes ownership on the next line; this plain pointer is kept to start the
    // opening later and to recognise the device in the destructor.
    app->audio = audio.get();
    Engine::Current().System<AudioSystem>().SetDevice(std::move(audio));
    Engine::Current().System<Vibration>().SetDevice(std::make_unique<SdlRumbleDevice>());
    SdlDisplayLoss::Install();
    return app;
}

SdlApp::~SdlApp() {
    // The mixer goes before SDL does; clips still held by the game fall silent.
    if (audio && Engine::TryCurrent()) {
        auto& system = Engine::Current().System<AudioSystem>();
        // Only this backend's own device is replaced; one installed by somebody else since then
        // stays. Comparing addresses does not touch the object behind `audio`, which may already
        // be gone.
        if (&system.Device() == static_cast<AudioDevice*>(audio)) {
            system.SetDevice(std::make_unique<HeadlessAudioDevice>());
        }
    }
    if (Engine::TryCurrent()) {
        Engine::Current().System<Vibration>().SetDevice(
            std::make_unique<HeadlessVibrationDevice>());
    }
    // The order matters: the renderer draws through the window's SDL renderer, and both need SDL's
    // video subsystem to be running.
    renderer.reset();
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void SdlApp::OpenSound() {
    if (!audio) {
        return;
    }
    // The lambda captures nothing, so the opening does not depend on this object.
    audio->StartOpening([]() -> Result<std::unique_ptr<AudioDevice>> {
        auto opened = SdlAudioDevice::Open();
        // SDL keeps per-thread data (its error text) that only SDL's own threads free.
        SDL_TLSCleanup();
        if (!opened) {
            return Result<std::unique_ptr<AudioDevice>>::Fail(opened.Error());
        }
        return std::unique_ptr<AudioDevice>(std::move(opened.Value()));
    });
}

// Does nothing once a frame has been presented. The result of DrawFrame can be dropped, since
// without a screenshot path it is true.
void SdlApp::PresentFirstFrame(const FrameBuilder& build) {
    if (framesDrawn == 0) {
        DrawFrame(build, true, {});
    }
}

// Returns false only when a screenshot was asked for and could not be saved; a skipped frame
// counts as success.
bool SdlApp::DrawFrame(const FrameBuilder& build, bool force, const std::filesystem::path& shot) {
    build(list);
    // The size is filled in before hashing because it is part of the signature.
    if (list.width <= 0 || list.height <= 0) {
        list.width = window->drawableWidth();
        list.height = window->drawableHeight();
    }
    std::uint64_t signature = RenderListSignature(list);
    bool saved = true;
    // The signature covers the list alone, so uploads still pending in the renderer have to be
    // asked for separately; otherwise an unchanged list would keep them from being drawn.
    if (force || !shownAny || signature != shownSignature || renderer->HasPendingUploads()) {
        renderer->Draw(list);
        // The shot is taken before presenting, because SDL leaves the back buffer's contents
        // undefined after SDL_RenderPresent.
        if (!shot.empty()) {
            saved = SaveShot(shot);
        }
        SDL_RenderPresent(window->Renderer());
        // This counts presented frames, not engine steps, so the block runs once per app. Sound is
        // opened after the picture is up and thus cannot delay it.
        if (++framesDrawn == 1) {
            // The wall clock lets a start-up benchmark measure from before the process began.
            Log::Info("window: first frame presented " +
                      std::to_string(MillisecondsSinceProcessStart()) +
                      " ms after the process started (wall clock " +
                      std::to_string(WallClockMilliseconds()) + " ms)");
            OpenSound();
        }
        shownSignature = signature;
        shownAny = true;
    }
    return saved;
}

// Reads what the SDL renderer holds now, so it belongs between a Draw and the next present. Null
// when no pixels could be read.
std::shared_ptr<Texture> SdlApp::ReadFrame() {
    int w = 0, h = 0;
    auto pixels = SdlScreenshot::ReadPixels(window->Renderer(), w, h);
    return pixels.empty() ? nullptr : Texture::FromPixels("frame", w, h, std::move(pixels));
}

// The game's saver takes precedence when one is installed; without one the renderer's contents are
// written directly.
bool SdlApp::SaveShot(const std::filesystem::path& shot) {
    ScreenCapture& capture = ScreenCapture::Current();
    if (!capture.HasSaver()) {
        return SdlScreenshot::SaveRenderer(window->Renderer(), shot);
    }
    auto frame = ReadFrame();
    bool saved = frame && capture.Save(*frame, shot);
    if (saved) {
        Log::Info("screenshot saved to " + shot.string());
    }
    return saved;
}

int SdlApp::Run(Engine& engine, const FrameBuilder& build) {
    // What the game's screenshot utilities capture: the frame drawn now, read back unpresented.
    ScreenCapture& capture = engine.System<ScreenCapture>();
    // This overwrites the shared list but leaves the shown signature alone, so the next DrawFrame
    // still compares with what was really presented. It holds `build` by reference and is
    // therefore removed before Run returns.
    capture.SetProvider([this, &build] {
        build(list);
        renderer->Draw(list);
        return ReadFrame();
    });
    AppEvents& app = engine.System<AppEvents>();
    Input& input = engine.System<Input>();
    SdlInput events;
    SdlFrameClock clock(60);
    // Window units and drawable pixels can differ on high-density displays, for example a 400x300
    // window with an 800x600 drawable, so the input side gets both sizes.
    events.SetGeometry(window->windowWidth(), window->windowHeight(), window->drawableWidth(),
                       window->drawableHeight());
    // The first frame of the loop is drawn even if PresentFirstFrame has already shown the same
    // list.
    bool forceDraw = true;
    bool shotRequested = false;
    int exitCode = 0;
    // The longest frame's own work (events, step, draw), for the log: a stall shows there.
    double longest = 0;
    int longestFrame = 0, frames = 0;
    // Counter ticks per millisecond: a frequency of 1,000,000,000 per second gives 1,000,000.
    double ticksPerMs = static_cast<double>(SDL_GetPerformanceFrequency()) / 1000;
    for (int frame = 1; !app.quitRequested(); ++frame) {
        double step = clock.Tick();
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event e;
        // The whole queue is emptied before the step, so the game sees this input in the same
        // frame.
        while (SDL_PollEvent(&e)) {
            switch (events.Handle(e, input, app)) {
            case SdlInput::Action::ToggleFullscreen:
                window->ToggleFullscreen();
                break;
            case SdlInput::Action::Screenshot:
                shotRequested = true;
                break;
            case SdlInput::Action::DumpTree:
                if (options.dumpTree) {
                    options.dumpTree();
                }
                break;
            case SdlInput::Action::Resized:
                // The result decides only about the log line; the input geometry and the redraw
                // follow for every Resized action.
                if (window->UpdateScreen()) {
                    Log::Info("window: drawable " + std::to_string(window->drawableWidth()) + "x" +
                              std::to_string(window->drawableHeight()));
                }
                events.SetGeometry(window->windowWidth(), window->windowHeight(),
                                   window->drawableWidth(), window->drawableHeight());
                forceDraw = true;
                break;
            case SdlInput::Action::Redraw:
                forceDraw = true;
                break;
            case SdlInput::Action::DeviceReset:
                Log::Warning("window: the renderer lost its textures; uploading them again");
                // The redraw is forced because the list may be unchanged, in which case its
                // signature alone would skip the frame.
                renderer->DeviceReset();
                forceDraw = true;
                break;
            case SdlInput::Action::AudioLost:
                // The output is always the mixer device this backend opened.
                if (AudioDevice* output = audio ? audio->Output() : nullptr) {
                    static_cast<SdlAudioDevice*>(output)->OnDeviceLost();
                }
                break;
            case SdlInput::Action::None:
                break;
            }
        }
        if (QuitSignals::Requested()) {
            Log::Info("window: asked to quit by a signal");
            app.RequestQuit();
        }
        // A quit that came from an event or a signal ends the loop before the step. One requested
        // during the step still lets that frame be drawn, and the loop condition ends the run
        // afterwards.
        if (app.quitRequested()) {
            break;
        }
        if (options.beforeStep) {
            options.beforeStep();
        }
        engine.Step(step);
        // With a limit of 60, frame 60 is the last; a limit of 0 never makes a frame the last.
        bool last = options.frames > 0 && frame >= options.frames;
        std::filesystem::path shot;
        // On the last frame the configured path wins over a shot requested by key, so only one
        // file is written.
        if (last && !options.screenshotPath.empty()) {
            shot = options.screenshotPath;
        } else if (shotRequested) {
            shot = capture.HasNamer()
                       ? capture.NameFor(window->drawableWidth(), window->drawableHeight())
                       : SdlScreenshot::NextPath(options.screenshotDir);
        }
        // A hidden window is not drawn unless a shot is due. The flags are cleared inside this
        // branch, so a redraw requested while hidden is still pending when the window shows again.
        if (!window->Hidden() || !shot.empty()) {
            // DrawFrame has to stand first in the condition, or short-circuiting would skip the
            // drawing of all but the last frame. A failed save changes the exit code on the last
            // frame only.
            if (!DrawFrame(build, forceDraw || !shot.empty(), shot) && last) {
                exitCode = 1;
            }
            forceDraw = false;
            shotRequested = false;
        }
        // Taken before the wait for the next frame, so idle time does not count as work.
        double took = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / ticksPerMs;
        frames = frame;
        if (took > longest) {
            longest = took;
            longestFrame = frame;
        }
        if (last) {
            break;
        }
        clock.WaitForNextFrame();
    }
    if (frames > 0) {
        char line[128];
        std::snprintf(line, sizeof line, "window: %d frames run, the longest %.1f ms (frame %d)",
                      frames, longest, longestFrame);
        Log::Info(line);
    }
    capture.SetProvider(nullptr);
    // A run that ended at its frame limit leaves the app in the same quit-requested state as one
    // the player closed.
    app.RequestQuit();
    return exitCode;
}

} // namespace engine
