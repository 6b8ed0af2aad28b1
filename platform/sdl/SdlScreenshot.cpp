#include "platform/sdl/SdlScreenshot.h"

#include "engine/base/Log.h"

#include <SDL_image.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace engine {
namespace {

// The PNG bytes, encoded in memory: the writer SDL_image uses does not report a failed write
// (a full disk), so the file is written and checked here instead.
std::vector<std::uint8_t> EncodePng(SDL_Surface* surface) {
    // More than a PNG of incompressible pixels can take: raw rows, filter bytes, zlib blocks.
    std::size_t raw = static_cast<std::size_t>(surface->pitch) * surface->h;
    std::vector<std::uint8_t> buffer(raw + surface->h + raw / 1000 + 65536);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (!out || IMG_SavePNG_RW(surface, out, 0) != 0) {
        SDL_RWclose(out);
        return {};
    }
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    return buffer;
}

// Empty when every byte reached the file; the reason otherwise.
std::string WriteFile(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return std::strerror(errno);
    }
    errno = 0;
    bool ok =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    int error = errno;
    ok = std::fclose(file) == 0 && ok;
    return ok ? std::string() : std::strerror(error ? error : errno);
}

} // namespace

std::vector<std::uint8_t> SdlScreenshot::ReadPixels(SDL_Renderer* renderer, int& width,
                                                    int& height) {
    width = height = 0;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        Log::Error(std::string("screenshot: no output to read: ") + SDL_GetError());
        return {};
    }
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
    std::error_code ec;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Error(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    std::vector<std::uint8_t> png = EncodePng(surface);
    SDL_FreeSurface(surface);
    if (png.empty()) {
        Log::Error("screenshot: cannot encode " + path.string() + ": " + IMG_GetError());
        return false;
    }
    if (std::string error = WriteFile(png, path); !error.empty()) {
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
    for (int n = 2; std::filesystem::exists(path, ec); ++n) {
        path = folder / ("catseek-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
    }
    return path;
}

} // namespace engine
