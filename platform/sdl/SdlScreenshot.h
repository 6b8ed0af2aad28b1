#pragma once

#include <SDL.h>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Reads back what a renderer has drawn. Call before SDL_RenderPresent: the back buffer is
// undefined after a present.
class SdlScreenshot {
public:
    // RGBA8 pixels of the whole output, top row first; empty (with the reason logged) on failure.
    static std::vector<std::uint8_t> ReadPixels(SDL_Renderer* renderer, int& width, int& height);
    // Writes RGBA8 pixels as a PNG, making the folder if needed; false with a logged error.
    static bool SavePng(const std::vector<std::uint8_t>& rgba, int width, int height,
                        const std::filesystem::path& path);
    static bool SaveRenderer(SDL_Renderer* renderer, const std::filesystem::path& path);
    // A fresh file name in `folder` for a screenshot taken now: catseek-YYYYmmdd-HHMMSS[-n].png.
    static std::filesystem::path NextPath(const std::filesystem::path& folder);
};

} // namespace engine
