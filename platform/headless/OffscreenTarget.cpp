/*
 * Draws render lists into memory that can be read back directly. Create and a change of size both
 * go through Allocate, which makes the surface, the software renderer on it and the drawing code
 * on that, in this order; Release undoes them in reverse. Either all three exist or none does and
 * the size is 0x0, a state that Render, Pixels and PixelAt check for.
 */
#include "platform/headless/OffscreenTarget.h"

#include "engine/base/Log.h"
#include "platform/sdl/SdlScreenshot.h"

#include <SDL.h>
#include <cstring>

namespace engine {

Result<std::unique_ptr<OffscreenTarget>>
OffscreenTarget::Create(int width, int height, std::filesystem::path defaultFont) {
    std::unique_ptr<OffscreenTarget> target(new OffscreenTarget());
    target->font = std::move(defaultFont);
    std::string error;
    if (!target->Allocate(width, height, error)) {
        return Result<std::unique_ptr<OffscreenTarget>>::Fail(error);
    }
    return target;
}

OffscreenTarget::~OffscreenTarget() {
    Release();
}

bool OffscreenTarget::Allocate(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "offscreen: size " + std::to_string(width) + "x" + std::to_string(height) +
                " has no pixels";
        return false;
    }
    // RGBA32 means the bytes lie in memory as R, G, B, A on any byte order, which PixelAt and
    // Pixels rely on.
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    sdlRenderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!sdlRenderer) {
        error = std::string("offscreen: cannot make a software renderer: ") + SDL_GetError();
        Release();
        return false;
    }
    w = width;
    h = height;
    renderer = std::make_unique<SdlRenderer>(sdlRenderer, font);
    renderer->SetWaitForPictures(true);
    return true;
}

void OffscreenTarget::Release() {
    renderer.reset(); // its textures belong to the SDL renderer
    if (sdlRenderer) {
        SDL_DestroyRenderer(sdlRenderer);
        sdlRenderer = nullptr;
    }
    if (surface) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    w = h = 0;
}

void OffscreenTarget::Render(const RenderList& list) {
    // A list without a positive size is drawn at the current size. After a failed resize the size
    // is 0x0, so the next list with a real size comes through here and tries again.
    if (list.width > 0 && list.height > 0 && (list.width != w || list.height != h)) {
        int newW = list.width, newH = list.height;
        Release();
        std::string error;
        if (!Allocate(newW, newH, error)) {
            Log::Error(error);
            return;
        }
    }
    if (renderer) {
        renderer->Draw(list);
        // SDL may queue draw commands; flushing makes them reach the surface, whose memory is read
        // without going through the renderer.
        SDL_RenderFlush(sdlRenderer);
    }
}

std::vector<std::uint8_t> OffscreenTarget::Pixels() const {
    std::vector<std::uint8_t> out;
    if (!surface) {
        return out;
    }
    out.resize(static_cast<std::size_t>(w) * h * 4);
    SDL_LockSurface(surface);
    const auto* src = static_cast<const std::uint8_t*>(surface->pixels);
    // Rows are copied one by one because the surface may pad them: its pitch can exceed w * 4,
    // while the output is packed, 12 bytes a row for a width of 3.
    for (int y = 0; y < h; ++y) {
        std::memcpy(out.data() + static_cast<std::size_t>(y) * w * 4,
                    src + static_cast<std::size_t>(y) * surface->pitch,
                    static_cast<std::size_t>(w) * 4);
    }
    SDL_UnlockSurface(surface);
    return out;
}

Color32 OffscreenTarget::PixelAt(int x, int y) const {
    if (!surface || x < 0 || y < 0 || x >= w || y >= h) {
        return {0, 0, 0, 0};
    }
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels) +
                    static_cast<std::size_t>(y) * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

bool OffscreenTarget::SavePng(const std::filesystem::path& path) const {
    return SdlScreenshot::SavePng(Pixels(), w, h, path);
}

} // namespace engine
