#pragma once

#include "engine/base/Result.h"
#include "engine/core/Math.h"
#include "engine/render/RenderList.h"
#include "platform/sdl/SdlRenderer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

// Renders render lists without a display: SDL's software renderer drawing into an RGBA surface.
// The same drawing code as the window, so a headless screenshot shows what the window would.
class OffscreenTarget {
public:
    static Result<std::unique_ptr<OffscreenTarget>> Create(int width, int height,
                                                           std::filesystem::path defaultFont);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    int width() const { return w; }
    int height() const { return h; }
    // Draws the list; a list built for another size resizes the target first.
    void Render(const RenderList& list);
    // The last frame, RGBA8, top row first.
    std::vector<std::uint8_t> Pixels() const;
    // (x, y) from the top-left; transparent black outside.
    Color32 PixelAt(int x, int y) const;
    bool SavePng(const std::filesystem::path& path) const;
    SdlRenderer& Renderer() { return *renderer; }

private:
    OffscreenTarget() = default;
    bool Allocate(int width, int height, std::string& error);
    void Release();

    int w = 0, h = 0;
    std::filesystem::path font;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

} // namespace engine
