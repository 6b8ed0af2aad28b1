#pragma once

#include "engine/base/Result.h"

#include <SDL.h>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// How the window draws. A GPU draws through SDL's accelerated renderer. Where OpenGL would only be
// a software rasterizer (no GPU, or an X server without direct rendering, as Xvfb), SDL's own
// software renderer draws the same frames straight into the window's shared-memory surface:
// less CPU, and none of the rasterizer's code and buffers (about 75 MB here).
enum class RendererChoice { Auto, Gpu, Software };

struct SdlWindowOptions {
    int width = 540; // window points; the drawable may be larger on high-DPI displays
    int height = 960;
    std::string title = "catseek";
    std::filesystem::path icon; // a picture; a small built-in one when missing
    RendererChoice renderer = RendererChoice::Auto;
};

// The game's window and its renderer: resizable, high-DPI aware, vertical sync off, accelerated
// where there is a GPU, else SDL's software renderer (also the fallback when no accelerated one
// opens, as on the dummy video driver).
class SdlWindow {
public:
    // The video subsystem must be up.
    static Result<std::unique_ptr<SdlWindow>> Create(const SdlWindowOptions& options);
    // Whether OpenGL in this window would be a software rasterizer: LIBGL_ALWAYS_SOFTWARE is
    // set, or the X server offers no direct rendering (neither DRI3 nor DRI2). Other video
    // drivers are taken to have a GPU.
    static bool GlIsSoftwareOnly(SDL_Window* window);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* Handle() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }
    const std::string& RendererName() const { return rendererName; }

    // Reads the window and drawable sizes and hands them to the engine's screen; true when the
    // drawable size changed.
    bool UpdateScreen();
    int windowWidth() const { return winW; }
    int windowHeight() const { return winH; }
    int drawableWidth() const { return drawW; }
    int drawableHeight() const { return drawH; }

    void ToggleFullscreen();
    bool Fullscreen() const;
    bool Hidden() const;

private:
    SdlWindow() = default;
    void SetIcon(const std::filesystem::path& icon);

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::string rendererName;
    int winW = 0, winH = 0, drawW = 0, drawH = 0;
};

} // namespace engine
