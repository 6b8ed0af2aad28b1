#pragma once

#include "engine/base/Result.h"
#include "engine/render/PixelBuffer.h"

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
//
// A streamed picture (StreamFile) knows its size at once and gets its pixels from a worker
// thread: ReadyRows() says how many rows of Pixels() are final. Once the backends hold it, its
// CPU pixels are released (ReleasePixels) and decoded again from the file only if a backend
// needs them once more.
class Texture {
public:
    // Decodes a PNG to RGBA8 on the calling thread. Thread-safe.
    static Result<std::shared_ptr<Texture>> LoadFile(const std::filesystem::path& path);
    // A picture larger than one tile streams from a worker; a smaller one is decoded at once.
    // Fails only when the file is missing or not a PNG; a decode error later leaves a neutral
    // fill where rows are missing and is logged with the file and tiles.
    static Result<std::shared_ptr<Texture>> StreamFile(const std::filesystem::path& path);
    static std::shared_ptr<Texture> FromPixels(std::string name, int width, int height,
                                               PixelBuffer rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static constexpr int STREAM_TILE = 2048;
    static constexpr std::uint8_t NEUTRAL_FILL = 128;

    const std::string& name() const { return textureName; }
    int width() const { return w; }
    int height() const { return h; }
    std::uint64_t Id() const { return id; }
    // Bumped when the pixels change, so a device copy can be refreshed.
    std::uint32_t Revision() const { return revision; }
    bool HasPixels() const { return !Pixels().empty(); }
    const PixelBuffer& Pixels() const;
    PixelBuffer& MutablePixels();
    std::size_t DecodedBytes() const { return static_cast<std::size_t>(w) * h * 4; }

    bool IsStreamed() const { return !source.empty(); }
    // Rows of Pixels() that are final (height() for a picture that is not streaming). Logs a
    // failed decode once, on the asking thread (the main one), naming the file and tiles.
    int ReadyRows();
    // Whether rows [from, to) are final (with `grey`, their grey look); bands decode out of
    // order, so a lower tile may be ready before an upper one.
    bool RowsReady(int from, int to, bool grey = false);
    // Whether a pixel is not fully opaque; known once every row is ready.
    bool HasTranslucency() const;
    // The grey look (Rec. 601 luma), made by the worker alongside the decode once asked for.
    // Asked for before the decode starts and with no colour wanted, it is made in place and
    // Pixels() stays empty: a later colour draw streams the picture again.
    void WantGrey();
    // Says the colours are drawn too, so a later grey request keeps them.
    void WantColour();
    bool GreyOnly() const;
    int GreyReadyRows() const;
    const PixelBuffer& GreyPixels() const;

    // Drops the CPU pixels of a streamed picture whose device copies are made; they stay.
    void ReleasePixels();
    bool PixelsReleased() const { return released; }
    // Streams the pixels again (a device lost its copy after ReleasePixels).
    void Redecode();
    // Frees the pixels and the device copy; the size stays known. Draws of it show nothing.
    void Unload();
    bool IsUnloaded() const { return unloaded; }

    static void SetDeviceListener(TextureDeviceListener* listener);

private:
    struct Stream;
    Texture(std::string name, int width, int height, PixelBuffer rgba);
    void StartStream();
    void BeginDecode();
    void DropStream();

    std::string textureName;
    int w = 0;
    int h = 0;
    std::uint64_t id = 0;
    std::uint32_t revision = 1;
    PixelBuffer pixels;
    std::filesystem::path source; // set for a streamed picture
    std::shared_ptr<Stream> stream;
    bool released = false;
    bool errorLogged = false;
    bool unloaded = false;
    bool colourWanted = false;
};

} // namespace engine
