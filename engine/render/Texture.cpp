#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <atomic>
#include <cstring>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextId{1};
std::atomic<TextureDeviceListener*> deviceListener{nullptr};
} // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : textureName(std::move(name)), w(width), h(height), id(nextId++), pixels(std::move(rgba)) {}

Texture::~Texture() {
    if (auto* listener = deviceListener.load()) {
        listener->OnTextureReleased(id);
    }
}

std::shared_ptr<Texture> Texture::FromPixels(std::string name, int width, int height,
                                             std::vector<std::uint8_t> rgba) {
    return std::shared_ptr<Texture>(new Texture(std::move(name), width, height, std::move(rgba)));
}

Result<std::shared_ptr<Texture>> Texture::LoadFile(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return Result<std::shared_ptr<Texture>>::Fail("cannot decode picture " + path.string() +
                                                      ": " + IMG_GetError());
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return Result<std::shared_ptr<Texture>>::Fail("cannot convert picture " + path.string() +
                                                      ": " + SDL_GetError());
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(pixels.data() + row * y, src + static_cast<std::size_t>(rgba->pitch) * y, row);
    }
    auto texture = FromPixels(path.stem().string(), rgba->w, rgba->h, std::move(pixels));
    SDL_FreeSurface(rgba);
    return texture;
}

void Texture::Unload() {
    std::vector<std::uint8_t>().swap(pixels);
    ++revision;
    if (auto* listener = deviceListener.load()) {
        listener->OnTextureReleased(id);
    }
}

void Texture::SetDeviceListener(TextureDeviceListener* listener) {
    deviceListener = listener;
}

} // namespace engine
