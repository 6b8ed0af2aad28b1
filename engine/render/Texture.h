#pragma once

#include "engine/base/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Told when a texture's pixels go away, so a backend can free its device copy at once.
class TextureDeviceListener {
public:
    virtual ~TextureDeviceListener() = default;
    virtual void OnTextureReleased(std::uint64_t textureId) = 0;
};

// A decoded picture: RGBA8 pixels, row-major, top row first. The backend uploads it on first
// draw (as tiles of at most 2048 x 2048) and keys its device copy by Id().
class Texture {
public:
    // Decodes a PNG (or any format SDL_image reads) to RGBA8. Thread-safe: large pictures are
    // decoded on a worker thread.
    static Result<std::shared_ptr<Texture>> LoadFile(const std::filesystem::path& path);
    static std::shared_ptr<Texture> FromPixels(std::string name, int width, int height,
                                               std::vector<std::uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return textureName; }
    int width() const { return w; }
    int height() const { return h; }
    std::uint64_t Id() const { return id; }
    // Bumped when the pixels change, so a device copy can be refreshed.
    std::uint32_t Revision() const { return revision; }
    bool HasPixels() const { return !pixels.empty(); }
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    std::vector<std::uint8_t>& MutablePixels() {
        ++revision;
        return pixels;
    }
    std::size_t DecodedBytes() const { return pixels.size(); }

    // Frees the pixels and the device copy; the size stays known. Draws of it show nothing.
    void Unload();

    static void SetDeviceListener(TextureDeviceListener* listener);

private:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    std::string textureName;
    int w = 0;
    int h = 0;
    std::uint64_t id = 0;
    std::uint32_t revision = 1;
    std::vector<std::uint8_t> pixels;
};

} // namespace engine
