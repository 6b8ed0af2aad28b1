#pragma once

#include "engine/base/Result.h"
#include "engine/render/PixelBuffer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Where a streamed strip picture's rows can go straight from the decoding workers: a device whose
// tiles are plain memory. Row is called from worker threads, once per row, for rows in any
// order; `colour` and `grey` are the looks the stream makes (null for the other).
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void Row(int y, const std::uint8_t* colour, const std::uint8_t* grey) = 0;
};

// Told when a texture's pixels go away, so a backend can free its device copy at once.
class TextureDeviceListener {
public:
    virtual ~TextureDeviceListener() = default;
    virtual void OnTextureReleased(std::uint64_t textureId) = 0;
};

// A decoded picture: RGBA8 pixels, row-major, top row first. The backend uploads it on first
// draw (as tiles of at most 2048 x 2048) and keys its device copy by Id().
//
// A streamed picture (StreamFile) knows its size at once and gets its pixels from worker threads
// as bands of rows, each handed to the renderer once (TakeBand, BandUploaded) and then gone:
// it never holds the whole picture on the CPU. Once every band is uploaded the picture is
// "released"; a backend that needs its pixels again asks for a new stream (Redecode).
//
// A picture decoded whole from a file (LoadFile) may drop its pixels once a backend holds them
// (ReleasePixels); Pixels() decodes the file again if anything asks for them later.
class Texture {
public:
    // Decodes a PNG to RGBA8 on the calling thread. Thread-safe.
    static Result<std::shared_ptr<Texture>> LoadFile(const std::filesystem::path& path);
    // A picture larger than one tile streams from workers; a smaller one is decoded at once.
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
    // Rows per band of a streamed picture that is not a strip PNG (a strip PNG's are its strips).
    static constexpr int BAND_ROWS = 256;
    // Strips decoded ahead of the uploads: enough to keep the workers busy, few enough that
    // the bands held stay a small part of the picture.
    static constexpr int STRIPS_AHEAD = 4;

    const std::string& name() const { return textureName; }
    int width() const { return w; }
    int height() const { return h; }
    std::uint64_t Id() const { return id; }
    // Bumped when the pixels change, so a device copy can be refreshed.
    std::uint32_t Revision() const { return revision; }
    // Whether it can be drawn: its pixels are here, or stream (until it is unloaded).
    bool HasPixels() const {
        return !unloaded && (IsStreamed() || !pixels.empty() || (released && !origin.empty()));
    }
    // Empty for a streamed picture: its pixels come as bands. A released picture decoded whole
    // from a file decodes it again here (on the asking thread) and keeps the pixels.
    const PixelBuffer& Pixels() const;
    PixelBuffer& MutablePixels();
    std::size_t DecodedBytes() const { return static_cast<std::size_t>(w) * h * 4; }

    bool IsStreamed() const { return !source.empty(); }
    // Rows decoded in order from the top (height() once every band is, and for a picture that
    // is not streaming or whose bands are all uploaded). Starts the decode if it has not begun.
    // Logs a failed decode once, on the asking thread (the main one), naming the file and tiles.
    int ReadyRows();
    // Whether a pixel is not fully opaque; known once every row is ready.
    bool HasTranslucency() const;

    // The looks the renderer draws, said before the decode begins (it begins at the first
    // ReadyRows or TakeBand): a picture drawn grey only gets its grey look made in place, with
    // no colour copy beside it. A look asked for later comes with the next stream.
    void WantColour();
    void WantGrey();
    // Whether the current stream makes this look.
    bool Makes(bool grey) const;
    // Whether the decode has not begun and the file is a strip PNG: its rows can be sent to a
    // sink instead of bands.
    bool CanDecodeIntoSink() const;
    // The current stream's strips go to `sink` as their rows decode, holding no band buffers;
    // said before the decode begins. A strip that cannot go there still comes as a band.
    void DecodeInto(std::shared_ptr<RowSink> sink);

    // One band of a streamed picture: rows [first, end), width() * 4 bytes a row, in each look
    // the stream makes (null for the other).
    struct Band {
        int first = 0, end = 0;
        const std::uint8_t* colour = nullptr;
        const std::uint8_t* grey = nullptr;
        bool delivered = false; // its rows went to the row sink: nothing to upload
    };
    int BandCount() const;
    // The band if it is decoded and not handed back yet.
    bool TakeBand(int band, Band& out);
    // The band is on the device: its buffers go back for the next bands.
    void BandUploaded(int band);

    // Every band of the stream was uploaded, or ReleasePixels dropped the CPU copy: the pixels
    // are only on the device now.
    bool PixelsReleased() const { return released; }
    // Whether ReleasePixels would drop the pixels: decoded whole from a file and not changed
    // since, so Pixels() can decode them again.
    bool CanReleasePixels() const { return !IsStreamed() && !origin.empty() && !pixels.empty(); }
    // A backend has its own copy: drops the CPU pixels of a picture that can decode them again.
    void ReleasePixels();
    // Streams the pixels again (a device lost its copy, or a look was missing).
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
    mutable PixelBuffer pixels; // decoded again by Pixels() after ReleasePixels
    mutable std::filesystem::path
        origin;                   // the file a whole-decoded picture came from, until changed
    std::filesystem::path source; // set for a streamed picture
    std::shared_ptr<Stream> stream;
    mutable bool released = false;
    bool errorLogged = false;
    bool unloaded = false;
    bool started = false; // the current stream's decode has begun
    bool colourWanted = false, greyWanted = false;
    bool translucentSeen = false; // kept from a stream that is gone
};

} // namespace engine
