#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/StripPng.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {
namespace {

// Up to four workers: a map's strips decode side by side, and the main thread keeps a core.
WorkerPool& DecodeWorkers() {
    static WorkerPool pool(
        std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4));
    return pool;
}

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

// The tiles (column, row) that rows [first, end) of a picture `width` wide fall in.
std::string TilesOf(int first, int end, int width) {
    std::string tiles;
    for (int ty = first / Texture::STREAM_TILE; ty * Texture::STREAM_TILE < end; ++ty) {
        for (int tx = 0; tx * Texture::STREAM_TILE < width; ++tx) {
            tiles += (tiles.empty() ? "(" : ", (") + std::to_string(tx) + ", " +
                     std::to_string(ty) + ")";
        }
    }
    return tiles;
}

void NeutralFill(std::uint8_t* from, std::uint8_t* to) {
    std::fill(from, to, Texture::NEUTRAL_FILL);
    for (std::uint8_t* p = from + 3; p < to; p += 4) {
        *p = 255;
    }
}

struct Failure {
    int first = 0, end = 0; // rows
    std::string why;
};

// "rows 1280-4199 (strip missing); tiles (0, 0), (0, 1)": neighbouring bands that failed alike
// read as one run, and each tile is named once.
std::string Describe(std::vector<Failure> failures, int width) {
    std::sort(failures.begin(), failures.end(),
              [](const Failure& a, const Failure& b) { return a.first < b.first; });
    std::vector<Failure> runs;
    for (Failure& f : failures) {
        if (!runs.empty() && runs.back().end == f.first && runs.back().why == f.why) {
            runs.back().end = f.end;
        } else {
            runs.push_back(std::move(f));
        }
    }
    std::string text;
    std::vector<int> tileRows;
    for (const Failure& r : runs) {
        text += (text.empty() ? "rows " : ", rows ") + std::to_string(r.first) + "-" +
                std::to_string(r.end - 1) + " (" + r.why + ")";
        for (int ty = r.first / Texture::STREAM_TILE; ty * Texture::STREAM_TILE < r.end; ++ty) {
            if (tileRows.empty() || tileRows.back() < ty) {
                tileRows.push_back(ty);
            }
        }
    }
    std::string tiles;
    for (int ty : tileRows) {
        tiles += (tiles.empty() ? "" : ", ") +
                 TilesOf(ty * Texture::STREAM_TILE, ty * Texture::STREAM_TILE + 1, width);
    }
    return text + "; tiles " + tiles;
}

// Rows per strip of a strip PNG, from the chunk right after its header; 0 for any other PNG.
int StripRowsOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 53> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (in.gcount() != static_cast<std::streamsize>(head.size()) ||
        std::memcmp(head.data() + 37, "stRp", 4) != 0) {
        return 0;
    }
    int rows = head[41] << 24 | head[42] << 16 | head[43] << 8 | head[44];
    return std::max(rows, 0);
}

} // namespace

// What the workers and the main thread share while a picture streams. The jobs keep their own
// reference, so a picture destroyed mid-decode only sets `cancelled`. The rows come in bands
// that decode independently (a strip PNG's strips, on several workers) or one band read in order.
struct Texture::Stream {
    struct Band {
        int first = 0, end = 0;
        std::atomic<int> rows{0}; // decoded from `first`
        std::atomic<int> grey{0}; // 0 not made, 1 being made, 2 made
        std::atomic<bool> failed{false};
    };
    std::filesystem::path file;
    int w = 0, h = 0;
    PixelBuffer rgba;
    PixelBuffer grey; // allocated by the main thread when asked for, filled by the workers
    std::vector<Band> bands;
    std::atomic<int> bandsLeft{0};
    std::atomic<bool> cancelled{false};
    std::atomic<bool> greyWanted{false};
    // Only the grey look is drawn: it is made in place, over the decoded colour, so one
    // buffer serves. Set before the jobs start.
    bool greyOnly = false;
    bool started = false; // main thread only
    std::atomic<bool> translucent{false};
    std::atomic<bool> finished{false};
    std::mutex errorMutex;
    std::vector<Failure> failures; // under errorMutex
    std::string error;             // written before `finished`, read after it

    Stream(int bandRows, int height)
        : bands(static_cast<std::size_t>(bandRows > 0 ? (height + bandRows - 1) / bandRows : 1)) {
        for (std::size_t b = 0; b < bands.size(); ++b) {
            bands[b].first = bandRows > 0 ? static_cast<int>(b) * bandRows : 0;
            bands[b].end = bandRows > 0 ? std::min(height, bands[b].first + bandRows) : height;
        }
        bandsLeft = static_cast<int>(bands.size());
    }
    std::size_t RowBytes() const { return static_cast<std::size_t>(w) * 4; }
    std::uint8_t* Row(int y) { return rgba.data() + RowBytes() * static_cast<std::size_t>(y); }
    bool Done(const Band& b) const { return b.rows.load() >= b.end - b.first; }

    void MakeGrey(Band& b) {
        int idle = 0;
        if (!greyWanted || cancelled || !Done(b) || !b.grey.compare_exchange_strong(idle, 1)) {
            return;
        }
        std::uint8_t* to = greyOnly ? Row(b.first) : grey.data() + RowBytes() * b.first;
        GreyRows(Row(b.first), to, static_cast<std::size_t>(w) * (b.end - b.first));
        b.grey = 2;
    }
    void CheckTranslucency(const Band& b) {
        for (const std::uint8_t *p = Row(b.first) + 3, *e = Row(b.end); p < e; p += 4) {
            if (*p != 255) {
                translucent = true;
                return;
            }
        }
    }
    void Fail(Band& b, int goodRows, const std::string& why) {
        NeutralFill(Row(b.first + goodRows), Row(b.end));
        b.failed = true;
        std::lock_guard lock(errorMutex);
        failures.push_back({b.first + goodRows, b.end, why});
    }
    void BandFinished(Band& b) {
        CheckTranslucency(b);
        b.rows = b.end - b.first;
        MakeGrey(b);
        if (--bandsLeft == 0) {
            std::lock_guard lock(errorMutex);
            if (!failures.empty()) {
                error = "picture " + file.string() + " is damaged, " + Describe(failures, w) +
                        " show a neutral fill";
            }
            finished = true;
        }
    }
    void Start(const std::shared_ptr<Stream>& self);
    void DecodeInOrder();
};

void Texture::Stream::Start(const std::shared_ptr<Stream>& self) {
    std::string why;
    std::optional<strippng::File> opened =
        bands.size() > 1 ? strippng::Open(file, why) : std::nullopt;
    if (!opened || opened->width != w || opened->height != h ||
        opened->strips.size() != bands.size()) {
        DecodeInOrder();
        return;
    }
    // One job per strip; the file's bytes go when the last of them is done.
    auto bytes = std::make_shared<const strippng::File>(std::move(*opened));
    for (std::size_t s = 0; s < bands.size(); ++s) {
        DecodeWorkers().Submit([self, bytes, s] {
            Band& b = self->bands[s];
            if (self->cancelled) {
                return;
            }
            std::string failed = strippng::DecodeStrip(*bytes, s, self->rgba.data());
            if (!failed.empty()) {
                self->Fail(b, 0, failed);
            }
            self->BandFinished(b);
        });
    }
}

// Any other PNG: libpng reads its rows in order, and each band is done as its rows arrive.
void Texture::Stream::DecodeInOrder() {
    std::size_t next = 0;
    auto rowsDone = [this, &next](int n) {
        for (; next < bands.size() && bands[next].end <= n; ++next) {
            BandFinished(bands[next]);
        }
        if (next < bands.size()) {
            bands[next].rows = n - bands[next].first;
        }
        return !cancelled.load();
    };
    PngDecoder::Outcome out = PngDecoder::Decode(file, {w, h}, rgba.data(), rowsDone);
    if (out.cancelled) {
        return;
    }
    for (; next < bands.size(); ++next) {
        Band& b = bands[next];
        int good = std::clamp(out.rows - b.first, 0, b.end - b.first);
        if (good < b.end - b.first) {
            Fail(b, good, out.error.empty() ? "truncated" : out.error);
        }
        BandFinished(b);
    }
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
    auto s = std::make_shared<Stream>(StripRowsOf(source), h);
    s->file = source;
    s->w = w;
    s->h = h;
    s->rgba = PixelBuffer(DecodedBytes());
    stream = s;
    released = false;
    errorLogged = false;
    ++revision;
}

// The decode starts when the pixels are first asked for: by then the renderer has said which
// looks it draws, so a picture drawn grey only never holds a colour copy beside its grey one.
void Texture::BeginDecode() {
    if (stream && !stream->started) {
        stream->started = true;
        DecodeWorkers().Submit([s = stream] { s->Start(s); });
    }
}

const PixelBuffer& Texture::Pixels() const {
    if (stream) {
        return stream->greyOnly ? NoPixels() : stream->rgba;
    }
    return pixels;
}

PixelBuffer& Texture::MutablePixels() {
    if (stream && stream->greyOnly) {
        // Its buffer holds the grey look: the colours come from the file again.
        DropStream();
        auto whole = LoadFile(source);
        pixels = whole ? std::move((*whole)->pixels) : PixelBuffer();
        source.clear();
    }
    if (stream) {
        BeginDecode();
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
    BeginDecode();
    if (stream->finished) {
        if (!errorLogged) {
            errorLogged = true;
            if (!stream->error.empty()) {
                Log::Error(stream->error);
            }
        }
        return h;
    }
    // Every row is ready only once the failures, if any, are known and logged.
    int rows = 0;
    for (const Stream::Band& b : stream->bands) {
        int done = b.rows.load();
        rows = b.first + done;
        if (done < b.end - b.first) {
            break;
        }
    }
    return std::min(rows, h - 1);
}

bool Texture::RowsReady(int from, int to, bool grey) {
    if (!stream) {
        return !grey && HasPixels();
    }
    if (!grey && stream->greyOnly) {
        return false; // the colours are not decoded
    }
    ReadyRows(); // starts the decode, logs a failure once it is known
    for (const Stream::Band& b : stream->bands) {
        if (b.end > from && b.first < to && (grey ? b.grey.load() != 2 : !stream->Done(b))) {
            return false;
        }
    }
    return true;
}

bool Texture::HasTranslucency() const {
    return stream && stream->translucent;
}

void Texture::WantColour() {
    colourWanted = true;
}

bool Texture::GreyOnly() const {
    return stream && stream->greyOnly;
}

void Texture::WantGrey() {
    if (!stream || stream->greyWanted) {
        return;
    }
    if (!stream->started && !colourWanted) {
        stream->greyOnly = true;
        stream->greyWanted = true;
        BeginDecode();
        return;
    }
    stream->grey = PixelBuffer(DecodedBytes());
    stream->greyWanted = true;
    BeginDecode();
    // Bands decoded before this make their grey in a job of their own; later ones as they finish.
    auto s = stream;
    DecodeWorkers().Submit([s] {
        for (Stream::Band& b : s->bands) {
            s->MakeGrey(b);
        }
    });
}

int Texture::GreyReadyRows() const {
    if (!stream) {
        return 0;
    }
    int rows = 0;
    for (const Stream::Band& b : stream->bands) {
        if (b.grey.load() != 2) {
            break;
        }
        rows = b.end;
    }
    return rows;
}

const PixelBuffer& Texture::GreyPixels() const {
    if (!stream) {
        return NoPixels();
    }
    return stream->greyOnly ? stream->rgba : stream->grey;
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
