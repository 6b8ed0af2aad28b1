/*
 * Opens the SDL window, chooses how it draws, and keeps the engine's screen size in step with it.
 * Create makes the window first, since the Auto choice may have to ask the X server behind that
 * window about direct rendering, then makes the renderer, falls back to software if none opens,
 * sets the icon and calls UpdateScreen. The members hold the raw SDL handles and the last sizes
 * read; the sizes change when UpdateScreen is called again, which also passes them to Screen. The
 * destructor releases both handles, including those of a half-finished Create.
 */
#include "platform/sdl/SdlWindow.h"

#include "engine/base/Log.h"
#include "engine/device/Screen.h"

#include <SDL_image.h>
#include <SDL_syswm.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {

// A 32 x 32 cat head (orange, two ears, dark eyes) for when the content has no icon.
SDL_Surface* BuiltInIcon() {
    constexpr int N = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, N, N, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        return nullptr;
    }
    auto* px = static_cast<Uint32*>(s->pixels);
    Uint32 clear = SDL_MapRGBA(s->format, 0, 0, 0, 0);
    Uint32 fur = SDL_MapRGBA(s->format, 240, 150, 60, 255);
    Uint32 eye = SDL_MapRGBA(s->format, 40, 30, 20, 255);
    for (int y = 0; y < N; ++y) {
        for (int x = 0; x < N; ++x) {
            float dx = x - 15.5f, dy = y - 18.0f;
            bool head = dx * dx + dy * dy < 12.5f * 12.5f;
            // Each ear is a triangle centred 9.5 pixels from the middle that widens by 0.45 on
            // either side per row: nothing at y = 2, a half-width of 4.05 at y = 11, where it runs
            // into the head.
            bool ear = y < 12 && y >= 2 && std::abs(std::abs(dx) - 9.5f) < (y - 2) * 0.45f;
            // The pixel centres lie on halves, so |dx| from 3.5 to 6.5 passes: four columns per
            // eye, on rows 15 to 19.
            bool eyes = std::abs(std::abs(dx) - 5) < 1.6f && std::abs(dy + 1) < 2.2f;
            // The pitch is in bytes and may include padding, while px counts 32-bit pixels, hence
            // the division by 4.
            px[y * (s->pitch / 4) + x] = eyes && head ? eye : (head || ear) ? fur : clear;
        }
    }
    return s;
}

// Whether the X server behind the window has an extension, asked through the X library SDL has
// already loaded (the game does not link it itself).
bool XServerHas(SDL_Window* window, const char* extension) {
    SDL_SysWMinfo info;
    // SDL reads the version in the struct before filling it in, so it must be set before the call
    // below.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) {
        return false;
    }
    using Query = int (*)(void*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<Query>(SDL_LoadFunction(lib, "XQueryExtension"));
    int opcode = 0, event = 0, error = 0;
    // The display pointer is valid because the subsystem was checked to be X11 above. A missing
    // function gives false through the short circuit.
    bool has = query && query(info.info.x11.display, extension, &opcode, &event, &error) != 0;
    SDL_UnloadObject(lib);
    return has;
}

const char* ChoiceName(RendererChoice c) {
    return c == RendererChoice::Gpu ? "gpu" : c == RendererChoice::Software ? "software" : "auto";
}

} // namespace

bool SdlWindow::GlIsSoftwareOnly(SDL_Window* window) {
    // Unset, empty and exactly "0" leave the decision to the driver check below; another value,
    // such as "1", settles it as software.
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::strcmp(forced, "0") != 0) {
        return true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) {
        return false;
    }
    return !XServerHas(window, "DRI3") && !XServerHas(window, "DRI2");
}

Result<std::unique_ptr<SdlWindow>> SdlWindow::Create(const SdlWindowOptions& options) {
    using R = Result<std::unique_ptr<SdlWindow>>;
    // The constructor is private, so make_unique cannot reach it. Owning the object from here lets
    // the early failure returns clean up through the destructor.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // The vsync hint is read when a renderer is created, so it has to be set before that.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    // Without these two hints SDL also reports a touch as a mouse event and the reverse, and one
    // press could be handled twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    w->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->window) {
        return R::Fail(std::string("window: cannot open: ") + SDL_GetError());
    }
    SDL_SetWindowMinimumSize(w->window, 90, 160);
    bool software = options.renderer == RendererChoice::Software ||
                    (options.renderer == RendererChoice::Auto && GlIsSoftwareOnly(w->window));
    if (software) {
        // The window's surface is then plain shared memory: SDL is told not to probe OpenGL
        // for it, which would load the rasterizer anyway.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    } else {
        w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (!w->renderer) {
        Log::Warning(std::string("window: no accelerated renderer (") + SDL_GetError() +
                     "), drawing in software");
        w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer) {
        return R::Fail(std::string("window: no renderer at all: ") + SDL_GetError());
    }
    // Zeroed first, so the name is null, and stored as an empty string, if the query fails.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->renderer, &info);
    w->rendererName = info.name ? info.name : "";
    w->SetIcon(options.icon);
    w->UpdateScreen();
    Log::Info("window: " + std::to_string(w->winW) + "x" + std::to_string(w->winH) +
              " points, drawable " + std::to_string(w->drawW) + "x" + std::to_string(w->drawH) +
              ", " + SDL_GetCurrentVideoDriver() + " video, " + w->rendererName + " renderer (" +
              ChoiceName(options.renderer) + ")");
    return w;
}

SdlWindow::~SdlWindow() {
    // The renderer draws into the window, so it goes first. Either handle can be null after a
    // failed Create.
    if (renderer) {
        SDL_DestroyRenderer(renderer);
    }
    if (window) {
        SDL_DestroyWindow(window);
    }
}

void SdlWindow::SetIcon(const std::filesystem::path& icon) {
    SDL_Surface* picture = nullptr;
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as no file and
    // leads to the built-in icon.
    if (!icon.empty() && std::filesystem::is_regular_file(icon, ec)) {
        picture = IMG_Load(icon.c_str());
        if (!picture) {
            Log::Warning("window: cannot read icon " + icon.string() + ": " + IMG_GetError());
        }
    }
    if (!picture) {
        picture = BuiltInIcon();
    }
    if (picture) {
        // SDL keeps its own copy of the icon, so the surface can be freed straight away.
        SDL_SetWindowIcon(window, picture);
        SDL_FreeSurface(picture);
    }
}

bool SdlWindow::UpdateScreen() {
    int oldW = drawW, oldH = drawH;
    SDL_GetWindowSize(window, &winW, &winH);
    if (SDL_GetRendererOutputSize(renderer, &drawW, &drawH) != 0) {
        // With no output size from the renderer, one drawable pixel per window point is assumed,
        // which makes the scale below 1.
        drawW = winW;
        drawH = winH;
    }
    Screen::SetSize(drawW, drawH);
    // A window 540 points wide with a 1080 pixel drawable gives 2. A zero width gives 1 instead of
    // a division by zero.
    Screen::SetDpiScale(winW > 0 ? static_cast<float>(drawW) / winW : 1);
    return drawW != oldW || drawH != oldH;
}

void SdlWindow::ToggleFullscreen() {
    Uint32 flags = Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window, flags) != 0) {
        Log::Warning(std::string("window: cannot change full screen: ") + SDL_GetError());
    }
}

bool SdlWindow::Fullscreen() const {
    // This SDL flag contains the plain full-screen bit, so the non-zero test holds for either kind
    // of full screen.
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlWindow::Hidden() const {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

} // namespace engine
