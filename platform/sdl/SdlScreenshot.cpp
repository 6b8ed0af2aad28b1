/*
 * Copies a renderer's output into memory and writes it out as a PNG. SaveRenderer chains the two
 * steps: the pixels and size from ReadPixels go into SavePng, and an empty vector stops the chain.
 * No state is kept between calls, and failures are logged where they occur.
 */
#include "platform/sdl/SdlScreenshot.h"

#include "engine/base/Log.h"
#include "engine/render/PngFile.h"

#include <SDL_image.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {

std::vector<std::uint8_t> SdlScreenshot::ReadPixels(SDL_Renderer* renderer, int& width,
                                                    int& height) {
    // Zeroed first, so a failed read leaves 0 x 0 beside the empty vector; the real size is stored
    // after the pixels are in.
    width = height = 0;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error(std::string("screenshot: no output to read: ") + SDL_GetError());
        return {};
    }
    // Rows are packed at w * 4 bytes: a 1920 x 1080 output takes 8,294,400. The cast makes the
    // product a size_t, not an int.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) !=
        0) {
        Log::Error(std::string("screenshot: cannot read the frame: ") + SDL_GetError());
        return {};
    }
    width = w;
    height = h;
    return pixels;
}

bool SdlScreenshot::SavePng(const std::vector<std::uint8_t>& rgba, int width, int height,
                            const std::filesystem::path& path) {
    if (rgba.size() < static_cast<std::size_t>(width) * height * 4 || width <= 0 || height <= 0) {
        Log::Error("screenshot: nothing to save to " + path.string());
        return false;
    }
    if (std::string error = WritePngFile(rgba, width, height, path); !error.empty()) {
        Log::Error("screenshot: cannot write " + path.string() + ": " + error);
        return false;
    }
    Log::Info("screenshot saved to " + path.string());
    return true;
}

bool SdlScreenshot::SaveRenderer(SDL_Renderer* renderer, const std::filesystem::path& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels = ReadPixels(renderer, w, h);
    return !pixels.empty() && SavePng(pixels, w, h, path);
}

std::filesystem::path SdlScreenshot::NextPath(const std::filesystem::path& folder) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path path = folder / ("catseek-" + std::string(stamp) + ".png");
    std::error_code ec;
    // The stamp counts whole seconds, so a second file in the same second gets "-2", the next
    // "-3". If exists() fails it returns false, which ends the search.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) {
        path = folder / ("catseek-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    }
    return path;
}

} // namespace engine
