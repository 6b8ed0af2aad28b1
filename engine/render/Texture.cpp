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

// Band buffers of streamed pictures, kept for the next band and the next level instead of
// faulting in fresh memory each time.
class BandPool {
public:
    static BandPool& Instance() {
        static BandPool pool;
        return pool;
    }
    PixelBuffer Take(std::size_t bytes) {
        std::lock_guard lock(mutex);
        for (auto it = free.begin(); it != free.end(); ++it) {
            if (it->size() >= bytes) {
                PixelBuffer b = std::move(*it);
                free.erase(it);
                return b;
            }
        }
        return PixelBuffer(bytes);
    }
    void Give(PixelBuffer b) {
        if (b.empty()) {
            return;
        }
        std::lock_guard lock(mutex);
        if (free.size() < KEEP) {
            free.push_back(std::move(b));
        }
    }

private:
    static constexpr std::size_t KEEP = 4;
    std::mutex mutex;
    std::vector<PixelBuffer> free;
};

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
// reference, so a picture destroyed mid-decode only sets `cancelled`. The rows come in bands of
// BAND_ROWS (a strip PNG's strips, decoded side by side; any other PNG read in order), each in a
// buffer of its own that goes back to the pool once the renderer has uploaded it. Strips are
// decoded only a few ahead of the uploads, so no more than those few bands are held at once.
struct Texture::Stream {
    enum State { PENDING, DECODING, READY, DELIVERED, TAKEN };
    struct Band {
        int first = 0, end = 0;
        std::atomic<int> state{PENDING};
        PixelBuffer colour, grey; // set before READY, read by the main thread after it
    };
    std::filesystem::path file;
    int w = 0, h = 0;
    bool makeColour = true, makeGrey = false; // fixed when the decode begins
    std::vector<Band> bands;
    std::atomic<int> bandsLeft{0}; // not READY (or DELIVERED) yet
    bool stripFile = false;        // a strip PNG, as far as its header says
    std::shared_ptr<RowSink> sink; // set before the decode begins; rows go there, not to bands
    std::atomic<bool> cancelled{false};
    std::atomic<bool> translucent{false};
    std::atomic<bool> finished{false};
    std::mutex mutex; // guards the fields below
    std::vector<Failure> failures;
    std::shared_ptr<const strippng::File> strips; // while strips are left to decode
    std::size_t nextStrip = 0;
    int inFlight = 0;  // strips decoding or waiting for their upload
    std::string error; // written before `finished`, read after it

    Stream(int bandRows, int height) {
        stripFile = bandRows > 0;
        bandRows = bandRows > 0 ? bandRows : BAND_ROWS;
        bands = std::vector<Band>(static_cast<std::size_t>((height + bandRows - 1) / bandRows));
        for (std::size_t b = 0; b < bands.size(); ++b) {
            bands[b].first = static_cast<int>(b) * bandRows;
            bands[b].end = std::min(height, bands[b].first + bandRows);
        }
        bandsLeft = static_cast<int>(bands.size());
    }
    std::size_t RowBytes() const { return static_cast<std::size_t>(w) * 4; }
    std::size_t Bytes(const Band& b) const { return RowBytes() * (b.end - b.first); }

    void Fail(Band& b, int goodRows, const std::string& why) {
        std::uint8_t* px = b.colour.data();
        NeutralFill(px + RowBytes() * goodRows, px + Bytes(b));
        std::lock_guard lock(mutex);
        failures.push_back({b.first + goodRows, b.end, why});
    }
    // The band's looks are made; the last band composes the failures for the log.
    void BandDecoded(Band& b) {
        const std::uint8_t* px = b.colour.data();
        for (std::size_t i = 3; i < Bytes(b) && !translucent; i += 4) {
            if (px[i] != 255) {
                translucent = true;
            }
        }
        if (makeGrey) {
            if (makeColour) {
                b.grey = BandPool::Instance().Take(Bytes(b));
                GreyRows(b.colour.data(), b.grey.data(), Bytes(b) / 4);
            } else {
                GreyRows(b.colour.data(), b.colour.data(), Bytes(b) / 4); // in place
                b.grey = std::move(b.colour);
            }
        }
        // Counted before it is published: whoever takes the last band finds the stream
        // finished, with its failures composed for the log.
        BandDone();
        b.state = READY;
    }
    // The last band composes the failures for the log.
    void BandDone() {
        if (--bandsLeft == 0) {
            std::lock_guard lock(mutex);
            if (!failures.empty()) {
                error = "picture " + file.string() + " is damaged, " + Describe(failures, w) +
                        " show a neutral fill";
            }
            strips.reset();
            finished = true;
        }
    }
    // Strip `s` decoded row by row into the sink, in each look the stream makes; rows lost to
    // damage go there as a neutral fill.
    void DecodeToSink(Band& b, const strippng::File& file, std::size_t s) {
        std::vector<std::uint8_t> greyRow(makeGrey ? RowBytes() : 0);
        int good = b.first;
        std::string failed =
            strippng::DecodeStripRows(file, s, [&](int y, const std::uint8_t* row) {
                if (cancelled) {
                    return;
                }
                for (std::size_t i = 3; i < RowBytes() && !translucent; i += 4) {
                    if (row[i] != 255) {
                        translucent = true;
                    }
                }
                if (makeGrey) {
                    GreyRows(row, greyRow.data(), static_cast<std::size_t>(w));
                }
                sink->Row(y, makeColour ? row : nullptr, makeGrey ? greyRow.data() : nullptr);
                good = y + 1;
            });
        if (!failed.empty()) {
            std::vector<std::uint8_t> neutral(RowBytes());
            NeutralFill(neutral.data(), neutral.data() + neutral.size());
            for (int y = good; y < b.end && !cancelled; ++y) {
                // A neutral grey is its own grey look.
                sink->Row(y, makeColour ? neutral.data() : nullptr,
                          makeGrey ? neutral.data() : nullptr);
            }
            std::lock_guard lock(mutex);
            failures.push_back({good, b.end, failed});
        }
        BandDone();
        b.state = DELIVERED;
    }
    void Start(const std::shared_ptr<Stream>& self);
    void SubmitStrips(const std::shared_ptr<Stream>& self);
    void DecodeInOrder();
};

void Texture::Stream::Start(const std::shared_ptr<Stream>& self) {
    std::string why;
    std::optional<strippng::File> opened =
        bands.size() > 1 ? strippng::Open(file, why) : std::nullopt;
    if (!opened || opened->width != w || opened->height != h ||
        opened->strips.size() != bands.size() || opened->stripRows != bands[0].end) {
        DecodeInOrder();
        return;
    }
    {
        std::lock_guard lock(mutex);
        strips = std::make_shared<const strippng::File>(std::move(*opened));
    }
    SubmitStrips(self);
}

// Keeps STRIPS_AHEAD strips decoding or waiting for their upload; called as uploads free them.
void Texture::Stream::SubmitStrips(const std::shared_ptr<Stream>& self) {
    std::lock_guard lock(mutex);
    for (; strips && !cancelled && nextStrip < bands.size() && inFlight < STRIPS_AHEAD;
         ++nextStrip, ++inFlight) {
        std::size_t s = nextStrip;
        bands[s].state = DECODING;
        DecodeWorkers().Submit([self, file = strips, s] {
            Band& b = self->bands[s];
            if (self->cancelled) {
                return;
            }
            if (self->sink) {
                self->DecodeToSink(b, *file, s);
                {
                    std::lock_guard lock(self->mutex);
                    --self->inFlight; // nothing waits for an upload
                }
                self->SubmitStrips(self);
                return;
            }
            b.colour = BandPool::Instance().Take(self->Bytes(b));
            std::string failed = strippng::DecodeStrip(*file, s, b.colour.data());
            if (!failed.empty()) {
                self->Fail(b, 0, failed);
            }
            self->BandDecoded(b);
        });
    }
}

// Any other PNG: libpng reads its rows in order into the bands, each done as its rows arrive.
void Texture::Stream::DecodeInOrder() {
    for (Band& b : bands) {
        b.colour = BandPool::Instance().Take(Bytes(b));
        b.state = DECODING;
    }
    int bandRows = bands[0].end;
    std::size_t next = 0;
    auto rowsDone = [this, &next](int n) {
        for (; next < bands.size() && bands[next].end <= n; ++next) {
            BandDecoded(bands[next]);
        }
        return !cancelled.load();
    };
    auto rowAt = [this, bandRows](int y) {
        Band& b = bands[static_cast<std::size_t>(y / bandRows)];
        return b.colour.data() + RowBytes() * (y - b.first);
    };
    PngDecoder::Outcome out = PngDecoder::Decode(file, {w, h}, rowAt, rowsDone);
    if (out.cancelled) {
        return;
    }
    for (; next < bands.size(); ++next) {
        Band& b = bands[next];
        int good = std::clamp(out.rows - b.first, 0, b.end - b.first);
        if (good < b.end - b.first) {
            Fail(b, good, out.error.empty() ? "truncated" : out.error);
        }
        BandDecoded(b);
    }
}

Texture::Texture(std::string name, int width, int height, PixelBuffer rgba)
    : textureName(std::move(name)), w(width), h(height), id(nextId++), pixels(std::move(rgba)) {}

Texture::~Texture() {
    if (stream) {
        DropStream();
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
    auto texture = FromPixels(path.stem().string(), size->width, size->height, std::move(rgba));
    texture->origin = path;
    return texture;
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
    stream = s;
    started = false;
    released = false;
    errorLogged = false;
    ++revision;
}

// The decode starts when the pixels are first asked for: by then the renderer has said which
// looks it draws, so a picture drawn grey only never holds a colour copy beside its grey one.
void Texture::BeginDecode() {
    if (!stream || started) {
        return;
    }
    started = true;
    stream->makeGrey = greyWanted;
    stream->makeColour = colourWanted || !greyWanted;
    DecodeWorkers().Submit([s = stream] { s->Start(s); });
}

const PixelBuffer& Texture::Pixels() const {
    if (stream) {
        return NoPixels();
    }
    if (released && pixels.empty() && !origin.empty() && !unloaded) {
        auto again = LoadFile(origin);
        if (again && (*again)->w == w && (*again)->h == h) {
            pixels = std::move((*again)->pixels);
        } else {
            // Logged once: the picture has no pixels from now on.
            Log::Error("render: cannot decode " + origin.string() +
                       " again: " + (again ? std::string("its size changed") : again.Error()));
            origin.clear();
        }
        released = false;
    }
    return pixels;
}

void Texture::ReleasePixels() {
    if (CanReleasePixels()) {
        pixels = PixelBuffer();
        released = true;
    }
}

PixelBuffer& Texture::MutablePixels() {
    if (IsStreamed()) {
        // Changed pixels no longer match the file: decode it whole and keep the pixels here.
        if (stream) {
            DropStream();
        }
        auto whole = LoadFile(source);
        pixels = whole ? std::move((*whole)->pixels) : PixelBuffer();
        source.clear();
    } else if (released) {
        Pixels();
    }
    // Changed pixels are the only copy: they are never dropped.
    origin.clear();
    released = false;
    ++revision;
    return pixels;
}

int Texture::ReadyRows() {
    if (!stream) {
        return !pixels.empty() || released ? h : 0;
    }
    BeginDecode();
    int rows = 0;
    for (const Stream::Band& b : stream->bands) {
        if (b.state.load() < Stream::READY) {
            break;
        }
        rows = b.end;
    }
    // Every row is ready only once every band is out and the failures, if any, are known and
    // logged (a band is counted before it is published, so the last one out finds it finished).
    if (rows == h && stream->finished) {
        if (!errorLogged) {
            errorLogged = true;
            if (!stream->error.empty()) {
                Log::Error(stream->error);
            }
        }
        return h;
    }
    return std::min(rows, h - 1);
}

int Texture::BandCount() const {
    return stream ? static_cast<int>(stream->bands.size()) : 0;
}

bool Texture::TakeBand(int band, Band& out) {
    if (!stream || band < 0 || band >= BandCount()) {
        return false;
    }
    BeginDecode();
    Stream::Band& b = stream->bands[static_cast<std::size_t>(band)];
    int state = b.state.load();
    if (state != Stream::READY && state != Stream::DELIVERED) {
        return false;
    }
    out.first = b.first;
    out.end = b.end;
    out.delivered = state == Stream::DELIVERED;
    out.colour = !out.delivered && stream->makeColour ? b.colour.data() : nullptr;
    out.grey = !out.delivered && stream->makeGrey ? b.grey.data() : nullptr;
    return true;
}

void Texture::BandUploaded(int band) {
    if (!stream || band < 0 || band >= BandCount()) {
        return;
    }
    Stream::Band& b = stream->bands[static_cast<std::size_t>(band)];
    int ready = Stream::READY, delivered = Stream::DELIVERED;
    if (b.state.compare_exchange_strong(delivered, Stream::TAKEN)) {
        // Its rows went to the sink, and its strip left the count when they did.
    } else if (b.state.compare_exchange_strong(ready, Stream::TAKEN)) {
        BandPool::Instance().Give(std::move(b.colour));
        BandPool::Instance().Give(std::move(b.grey));
        {
            std::lock_guard lock(stream->mutex);
            if (stream->strips || stream->inFlight > 0) {
                --stream->inFlight;
            }
        }
        stream->SubmitStrips(stream);
    } else {
        return;
    }
    bool all = std::all_of(stream->bands.begin(), stream->bands.end(),
                           [](const Stream::Band& x) { return x.state.load() == Stream::TAKEN; });
    if (all) {
        ReadyRows(); // logs a failure before the stream goes
        DropStream();
        released = true;
    }
}

bool Texture::Makes(bool grey) const {
    if (!stream) {
        return false;
    }
    if (!started) {
        return grey ? greyWanted : (colourWanted || !greyWanted);
    }
    return grey ? stream->makeGrey : stream->makeColour;
}

bool Texture::CanDecodeIntoSink() const {
    return stream && !started && stream->stripFile;
}

void Texture::DecodeInto(std::shared_ptr<RowSink> sink) {
    if (stream && !started) {
        stream->sink = std::move(sink);
    }
}

bool Texture::HasTranslucency() const {
    return stream ? stream->translucent.load() : translucentSeen;
}

void Texture::WantColour() {
    colourWanted = true;
}

void Texture::WantGrey() {
    greyWanted = true;
}

void Texture::Redecode() {
    if (IsStreamed() && !stream && !unloaded) {
        StartStream();
    }
}

void Texture::DropStream() {
    stream->cancelled = true;
    translucentSeen = stream->translucent;
    // Band buffers still held go back to the pool; a job still running keeps its stream alive.
    if (stream->finished) {
        for (Stream::Band& b : stream->bands) {
            if (b.state.load() == Stream::READY) {
                BandPool::Instance().Give(std::move(b.colour));
                BandPool::Instance().Give(std::move(b.grey));
            }
        }
    }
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
