#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"
#include "engine/render/PngDecoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

namespace engine {
namespace {

// Two workers: a level streams one map at a time, and the main thread keeps a core.
WorkerPool& DecodeWorkers() {
    static WorkerPool pool(
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 2));
    return pool;
}

} // namespace

namespace {
std::atomic<std::uint64_t> nextId{1};
std::atomic<TextureDeviceListener*> deviceListener{nullptr};

const PixelBuffer& NoPixels() {
    static const PixelBuffer none;
    return none;
}

void GreyRows(const std::uint8_t* rgba, std::uint8_t* grey, std::size_t pixelCount) {
    for (std::size_t i = 0; i < pixelCount * 4; i += 4) {
        // Rec. 601 luma, the usual "desaturate" weights, in 8.8 fixed point.
        auto y = static_cast<std::uint8_t>(
            (77 * rgba[i] + 150 * rgba[i + 1] + 29 * rgba[i + 2] + 128) >> 8);
        grey[i] = grey[i + 1] = grey[i + 2] = y;
        grey[i + 3] = rgba[i + 3];
    }
}

std::string TilesFrom(int firstRow, int width, int height) {
    std::string tiles;
    for (int ty = firstRow / Texture::STREAM_TILE; ty * Texture::STREAM_TILE < height; ++ty) {
        for (int tx = 0; tx * Texture::STREAM_TILE < width; ++tx) {
            tiles += (tiles.empty() ? "(" : ", (") + std::to_string(tx) + ", " +
                     std::to_string(ty) + ")";
        }
    }
    return tiles;
}
} // namespace

// What the worker and the main thread share while a picture streams. The worker keeps its own
// reference, so a picture destroyed mid-decode only sets `cancelled`.
struct Texture::Stream {
    std::filesystem::path file;
    int w = 0, h = 0;
    PixelBuffer rgba;
    PixelBuffer grey;
    std::atomic<int> rows{0};
    std::atomic<int> greyRows{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> greyWanted{false};
    std::atomic<bool> translucent{false};
    std::atomic<bool> finished{false};
    std::mutex greyMutex; // one grey pass at a time: the worker's or a late request's
    std::string error;    // written before `finished`, read after it

    std::size_t RowBytes() const { return static_cast<std::size_t>(w) * 4; }
    void CatchUpGrey() {
        std::lock_guard lock(greyMutex);
        int from = greyRows.load(), to = rows.load();
        if (!greyWanted || cancelled || from >= to) {
            return;
        }
        if (grey.empty()) {
            grey = PixelBuffer(RowBytes() * h);
        }
        GreyRows(rgba.data() + RowBytes() * from, grey.data() + RowBytes() * from,
                 static_cast<std::size_t>(w) * (to - from));
        greyRows = to;
    }
    void Run();
};

void Texture::Stream::Run() {
    int seen = 0;
    auto rowsDone = [this, &seen](int n) {
        bool opaque = true;
        for (std::size_t i = RowBytes() * seen + 3; i < RowBytes() * n && opaque; i += 4) {
            opaque = rgba[i] == 255;
        }
        if (!opaque) {
            translucent = true;
        }
        seen = n;
        rows = n;
        CatchUpGrey();
        return !cancelled.load();
    };
    PngDecoder::Outcome out = PngDecoder::Decode(file, {w, h}, rgba.data(), rowsDone);
    if (out.cancelled) {
        return;
    }
    if (!out.error.empty() || out.rows < h) {
        // The rest of the picture is a neutral fill; the level on it stays playable.
        std::fill(rgba.data() + RowBytes() * out.rows, rgba.end(), NEUTRAL_FILL);
        for (std::size_t i = RowBytes() * out.rows + 3; i < rgba.size(); i += 4) {
            rgba[i] = 255;
        }
        error = "picture " + file.string() + ": decoding stopped at row " +
                std::to_string(out.rows) + " (" + (out.error.empty() ? "truncated" : out.error) +
                "); tiles " + TilesFrom(out.rows, w, h) + " show a neutral fill";
    }
    rows = h;
    finished = true;
    CatchUpGrey();
}

Texture::Texture(std::string name, int width, int height, PixelBuffer rgba)
    : textureName(std::move(name)), w(width), h(height), id(nextId++), pixels(std::move(rgba)) {}

Texture::~Texture() {
    if (stream) {
        stream->cancelled = true;
    }
    if (auto* listener = deviceListener.load()) {
        listener->OnTextureReleased(id);
    }
}

std::shared_ptr<Texture> Texture::FromPixels(std::string name, int width, int height,
                                             PixelBuffer rgba) {
    return std::shared_ptr<Texture>(new Texture(std::move(name), width, height, std::move(rgba)));
}

Result<std::shared_ptr<Texture>> Texture::LoadFile(const std::filesystem::path& path) {
    using R = Result<std::shared_ptr<Texture>>;
    Result<PngDecoder::Size> size = PngDecoder::ReadSize(path);
    if (!size) {
        return R::Fail("cannot decode picture " + path.string() + ": " + size.Error());
    }
    PixelBuffer rgba(static_cast<std::size_t>(size->width) * size->height * 4);
    PngDecoder::Outcome out =
        PngDecoder::Decode(path, *size, rgba.data(), [](int) { return true; });
    if (!out.error.empty() || out.rows < size->height) {
        return R::Fail("cannot decode picture " + path.string() + ": " +
                       (out.error.empty() ? "truncated" : out.error));
    }
    return FromPixels(path.stem().string(), size->width, size->height, std::move(rgba));
}

Result<std::shared_ptr<Texture>> Texture::StreamFile(const std::filesystem::path& path) {
    using R = Result<std::shared_ptr<Texture>>;
    Result<PngDecoder::Size> size = PngDecoder::ReadSize(path);
    if (!size) {
        return R::Fail("cannot decode picture " + path.string() + ": " + size.Error());
    }
    if (size->width <= STREAM_TILE && size->height <= STREAM_TILE) {
        return LoadFile(path);
    }
    auto texture = FromPixels(path.stem().string(), size->width, size->height, PixelBuffer());
    texture->source = path;
    texture->StartStream();
    return texture;
}

void Texture::StartStream() {
    auto s = std::make_shared<Stream>();
    s->file = source;
    s->w = w;
    s->h = h;
    s->rgba = PixelBuffer(DecodedBytes());
    stream = s;
    released = false;
    errorLogged = false;
    ++revision;
    DecodeWorkers().Submit([s] { s->Run(); });
}

const PixelBuffer& Texture::Pixels() const {
    return stream ? stream->rgba : pixels;
}

PixelBuffer& Texture::MutablePixels() {
    if (stream) {
        // Changed pixels no longer match the file: wait for the decode and keep them here.
        while (!stream->finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        pixels = std::move(stream->rgba);
        stream.reset();
        source.clear();
    }
    ++revision;
    return pixels;
}

int Texture::ReadyRows() {
    if (!stream) {
        return HasPixels() ? h : 0;
    }
    int rows = stream->rows.load();
    if (stream->finished && !errorLogged) {
        errorLogged = true;
        if (!stream->error.empty()) {
            Log::Error(stream->error);
        }
    }
    return rows;
}

bool Texture::HasTranslucency() const {
    return stream && stream->translucent;
}

void Texture::WantGrey() {
    if (!stream || stream->greyWanted) {
        return;
    }
    stream->greyWanted = true;
    if (stream->finished) {
        // The worker is done: the grey pass runs on its own, off this thread.
        auto s = stream;
        DecodeWorkers().Submit([s] { s->CatchUpGrey(); });
    }
}

int Texture::GreyReadyRows() const {
    return stream ? stream->greyRows.load() : 0;
}

const PixelBuffer& Texture::GreyPixels() const {
    return stream ? stream->grey : NoPixels();
}

void Texture::ReleasePixels() {
    if (!IsStreamed() || !stream || !stream->finished) {
        return;
    }
    DropStream();
    released = true;
}

void Texture::Redecode() {
    if (IsStreamed() && !stream && !unloaded) {
        StartStream();
    }
}

void Texture::DropStream() {
    stream->cancelled = true; // a late grey pass in the pool has nothing left to do
    // Unmapping a map's worth of pages takes milliseconds: a worker does it, not this frame.
    DecodeWorkers().Submit([s = std::move(stream)]() mutable { s.reset(); });
    stream.reset();
}

void Texture::Unload() {
    if (stream) {
        DropStream();
    }
    pixels = PixelBuffer();
    unloaded = true;
    ++revision;
    if (auto* listener = deviceListener.load()) {
        listener->OnTextureReleased(id);
    }
}

void Texture::SetDeviceListener(TextureDeviceListener* listener) {
    deviceListener = listener;
}

} // namespace engine
