#pragma once

#include "engine/base/Result.h"

#include <SDL.h>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

struct SdlWindowOptions {
    int width = 540; // window points; the drawable may be larger on high-DPI displays
    int height = 960;
    std::string title = "catseek";
    std::filesystem::path icon; // a picture; a small built-in one when missing
};

// The game's window and its renderer: resizable, high-DPI aware, vertical sync off, accelerated
// with a fallback to SDL's software renderer (the dummy video driver has no accelerated one).
class SdlWindow {
public:
    // The video subsystem must be up.
    static Result<std::unique_ptr<SdlWindow>> Create(const SdlWindowOptions& options);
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
