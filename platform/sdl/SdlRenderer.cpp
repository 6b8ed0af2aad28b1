#include "platform/sdl/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/base/WorkerPool.h"
#include "platform/sdl/SdlTextureMemory.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <latch>
#include <shared_mutex>
#include <thread>

namespace engine {

namespace {

// The mean of a sample of a band's pixels: what a streamed picture's missing tiles show.
SDL_Color MeanColour(const std::uint8_t* rows, int height, int width) {
    std::array<std::uint64_t, 4> sum{};
    std::uint64_t n = 0;
    std::size_t pixels = static_cast<std::size_t>(height) * width;
    for (std::size_t i = 0; i < pixels; i += 61) {
        for (int c = 0; c < 4; ++c) {
            sum[c] += rows[i * 4 + c];
        }
        ++n;
    }
    auto mean = [&](int c) { return static_cast<Uint8>(n ? sum[c] / n : 0); };
    return {mean(0), mean(1), mean(2), mean(3)};
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255));
}

PixelBuffer GreyCopy(const PixelBuffer& rgba) {
    PixelBuffer grey(rgba.size());
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        // Rec. 601 luma, the usual "desaturate" weights.
        auto y = static_cast<std::uint8_t>(
            std::lround(0.299f * rgba[i] + 0.587f * rgba[i + 1] + 0.114f * rgba[i + 2]));
        grey[i] = grey[i + 1] = grey[i + 2] = y;
        grey[i + 3] = rgba[i + 3];
    }
    return grey;
}

// A vertex while a triangle is clipped to a tile, in full-texture uv.
struct ClipVertex {
    float x, y, u, v, r, g, b, a;
};

ClipVertex Mix(const ClipVertex& p, const ClipVertex& q, float t) {
    return {Lerp(p.x, q.x, t), Lerp(p.y, q.y, t), Lerp(p.u, q.u, t), Lerp(p.v, q.v, t),
            Lerp(p.r, q.r, t), Lerp(p.g, q.g, t), Lerp(p.b, q.b, t), Lerp(p.a, q.a, t)};
}

using Polygon = std::vector<ClipVertex>;

enum class Axis { X, Y, U, V };

float Coord(const ClipVertex& p, Axis a) {
    return a == Axis::X ? p.x : a == Axis::Y ? p.y : a == Axis::U ? p.u : p.v;
}

// One Sutherland-Hodgman pass: keeps the part of `in` where sign * (coord - edge) >= 0.
void ClipAgainst(const Polygon& in, Polygon& out, Axis axis, float edge, float sign) {
    out.clear();
    auto inside = [&](const ClipVertex& p) { return sign * (Coord(p, axis) - edge) >= 0; };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % in.size()];
        bool pIn = inside(p), qIn = inside(q);
        if (pIn) {
            out.push_back(p);
        }
        if (pIn != qIn) {
            float pc = Coord(p, axis), qc = Coord(q, axis);
            out.push_back(Mix(p, q, (edge - pc) / (qc - pc)));
        }
    }
}

// Keeps the part of `poly` inside the frame. SDL's software renderer works on each triangle's
// bounding box (a scratch surface as large, for some draws): a quad scaled far past the screen,
// as a closing transition's, would cost it a gigabyte. Only what reaches past the frame is cut.
void ClipToFrame(Polygon& poly, Polygon& scratch, const SDL_FRect& frame) {
    bool inside = std::all_of(poly.begin(), poly.end(), [&](const ClipVertex& p) {
        return p.x >= frame.x && p.x <= frame.x + frame.w && p.y >= frame.y &&
               p.y <= frame.y + frame.h;
    });
    if (inside) {
        return;
    }
    ClipAgainst(poly, scratch, Axis::X, frame.x, 1);
    ClipAgainst(scratch, poly, Axis::X, frame.x + frame.w, -1);
    ClipAgainst(poly, scratch, Axis::Y, frame.y, 1);
    ClipAgainst(scratch, poly, Axis::Y, frame.y + frame.h, -1);
}

// Pictures have one device listener; every live renderer (the window's and any offscreen one)
// hears about released pictures through this.
class RendererRegistry final : public TextureDeviceListener {
public:
    static RendererRegistry& Instance() {
        static RendererRegistry registry;
        return registry;
    }
    ~RendererRegistry() override { Texture::SetDeviceListener(nullptr); }
    void Add(SdlRenderer* renderer) {
        std::lock_guard lock(mutex);
        renderers.push_back(renderer);
        Texture::SetDeviceListener(this);
    }
    void Remove(SdlRenderer* renderer) {
        std::lock_guard lock(mutex);
        std::erase(renderers, renderer);
    }
    void OnTextureReleased(std::uint64_t textureId) override {
        std::lock_guard lock(mutex);
        for (SdlRenderer* r : renderers) {
            r->OnTextureReleased(textureId);
        }
    }

private:
    std::mutex mutex;
    std::vector<SdlRenderer*> renderers;
};

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path defaultFont)
    : renderer(renderer), texts(renderer, std::move(defaultFont)) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        int limit = std::min(info.max_texture_width, info.max_texture_height);
        if (limit > 0) {
            tileSize = std::min(MAX_TILE, limit);
        }
        software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        snapPieces = software;
        if (software) {
            uploadBytesPerFrame = uploadBytesLeft = SOFTWARE_UPLOAD_BYTES_PER_FRAME;
        }
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    RendererRegistry::Instance().Add(this);
}

SdlRenderer::~SdlRenderer() {
    RendererRegistry::Instance().Remove(this);
    for (auto& [id, device] : textures) {
        DropDevice(device);
    }
}

void SdlRenderer::OnTextureReleased(std::uint64_t textureId) {
    std::lock_guard lock(releasedMutex);
    released.push_back(textureId);
}

void SdlRenderer::FreeReleased() {
    std::vector<std::uint64_t> ids;
    {
        std::lock_guard lock(releasedMutex);
        ids.swap(released);
    }
    for (std::uint64_t id : ids) {
        if (auto it = textures.find(id); it != textures.end()) {
            DropDevice(it->second);
            textures.erase(it);
        }
    }
}

void SdlRenderer::DeviceReset() {
    for (auto& [id, device] : textures) {
        DropDevice(device);
    }
    textures.clear();
    texts.Clear();
}

// A streamed picture's tiles, locked while the decoding workers write its rows into them.
class SdlRenderer::TileSink final : public RowSink {
public:
    struct Target {
        std::uint8_t* memory;
        int pitch;
        int x, y, w, h;
    };
    std::vector<Target> colour, grey;

    void Row(int y, const std::uint8_t* c, const std::uint8_t* g) override {
        std::shared_lock lock(mutex);
        if (!alive) {
            return;
        }
        if (c) {
            Put(colour, y, c);
        }
        if (g) {
            Put(grey, y, g);
        }
    }
    // The tiles are about to go: waits for rows being written, drops the rest.
    void Revoke() {
        std::unique_lock lock(mutex);
        alive = false;
    }

private:
    static void Put(const std::vector<Target>& targets, int y, const std::uint8_t* row) {
        for (const Target& t : targets) {
            if (y >= t.y && y < t.y + t.h) {
                std::memcpy(t.memory + static_cast<std::size_t>(y - t.y) * t.pitch,
                            row + static_cast<std::size_t>(t.x) * 4,
                            static_cast<std::size_t>(t.w) * 4);
            }
        }
    }
    std::shared_mutex mutex;
    bool alive = true;
};

void SdlRenderer::DropDevice(DeviceTexture& device) {
    if (device.sink) {
        device.sink->Revoke();
        device.sink.reset();
    }
    FreeTiles(device.tiles);
    FreeTiles(device.greyTiles);
}

void SdlRenderer::FreeTiles(std::vector<Tile>& tiles) {
    for (Tile& t : tiles) {
        if (t.texture) {
            SDL_DestroyTexture(t.texture);
        }
    }
    tiles.clear();
}

std::vector<SdlRenderer::Tile> SdlRenderer::Upload(const Texture& texture,
                                                   const std::uint8_t* pixels) {
    std::vector<Tile> tiles;
    int pitch = texture.width() * 4;
    for (int y = 0; y < texture.height(); y += tileSize) {
        for (int x = 0; x < texture.width(); x += tileSize) {
            Tile t{nullptr, x, y, std::min(tileSize, texture.width() - x),
                   std::min(tileSize, texture.height() - y)};
            t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, t.w, t.h);
            if (!t.texture) {
                Log::Error("render: cannot create a texture for '" + texture.name() +
                           "': " + SDL_GetError());
                FreeTiles(tiles);
                return tiles;
            }
            SDL_UpdateTexture(t.texture, nullptr,
                              pixels + static_cast<std::size_t>(y) * pitch + x * 4, pitch);
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
            t.rowsIn = t.h;
            tiles.push_back(t);
        }
    }
    return tiles;
}

std::vector<SdlRenderer::Tile>* SdlRenderer::Tiles(Texture& texture, RenderMaterial material) {
    auto it = textures.find(texture.Id());
    // A picture whose CPU copy was dropped after its upload stays usable: Pixels() decodes it
    // again if the device needs it (a reset, a grey look asked for later).
    bool usable = texture.width() > 0 && texture.height() > 0 && !texture.IsUnloaded() &&
                  (texture.IsStreamed() ||
                   (texture.PixelsReleased() ? texture.HasPixels()
                                             : texture.Pixels().size() >= texture.DecodedBytes()));
    if (!usable) {
        if (it != textures.end()) {
            DropDevice(it->second);
            textures.erase(it);
        }
        return nullptr;
    }
    if (it == textures.end()) {
        it = textures.emplace(texture.Id(), DeviceTexture{}).first;
    }
    DeviceTexture& device = it->second;
    if (device.revision != texture.Revision() || device.streamed != texture.IsStreamed()) {
        DropDevice(device);
        device = DeviceTexture{};
        device.revision = texture.Revision();
        device.width = texture.width();
        device.height = texture.height();
        device.streamed = texture.IsStreamed();
    }
    if (device.streamed) {
        return StreamedTiles(texture, material, device);
    }
    bool uploaded = false;
    if (device.tiles.empty()) {
        uploaded = true;
        const auto& px = texture.Pixels();
        if (px.size() < texture.DecodedBytes()) {
            return nullptr; // could not be decoded again (logged)
        }
        device.tiles = Upload(texture, px.data());
        device.opaque = true;
        for (std::size_t i = 3; i < px.size() && device.opaque; i += 4) {
            device.opaque = px[i] == 255;
        }
    }
    if (material == RenderMaterial::Grey && device.greyTiles.empty() &&
        texture.Pixels().size() >= texture.DecodedBytes()) {
        device.greyTiles = Upload(texture, GreyCopy(texture.Pixels()).data());
        uploaded = true;
    }
    // The device holds the pixels now; the CPU copy of a picture from a file can go (a reader
    // that decodes them again keeps them until the next upload).
    if (uploaded && !device.tiles.empty()) {
        texture.ReleasePixels();
    }
    std::vector<Tile>& tiles = material == RenderMaterial::Grey ? device.greyTiles : device.tiles;
    return tiles.empty() ? nullptr : &tiles;
}

// The tiles' places only: each device texture is made when its tile is filled, which spreads
// the cost of making them (a software renderer clears each one) over the frames.
std::vector<SdlRenderer::Tile> SdlRenderer::CreateTiles(const Texture& texture) {
    std::vector<Tile> tiles;
    for (int y = 0; y < texture.height(); y += tileSize) {
        for (int x = 0; x < texture.width(); x += tileSize) {
            tiles.push_back({nullptr, x, y, std::min(tileSize, texture.width() - x),
                             std::min(tileSize, texture.height() - y)});
        }
    }
    return tiles;
}

bool SdlRenderer::Complete(const std::vector<Tile>& tiles) {
    return !tiles.empty() &&
           std::all_of(tiles.begin(), tiles.end(), [](const Tile& t) { return t.rowsIn >= t.h; });
}

// A streamed tile's device texture (streaming on a software renderer, so its memory can be
// written directly); false, logged, when it cannot be made: the tile then draws nothing rather
// than waiting for ever.
bool SdlRenderer::MakeTileTexture(Tile& t, const Texture& texture) {
    t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                  software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                  t.w, t.h);
    if (!t.texture) {
        Log::Error("render: cannot create a texture for '" + texture.name() +
                   "': " + SDL_GetError());
        t.rowsIn = t.h;
        return false;
    }
    SDL_SetTextureBlendMode(t.texture, t.blend);
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    return true;
}

std::size_t SdlRenderer::TileBytes(const Tile& t) {
    return static_cast<std::size_t>(t.w) * t.h * 4;
}

// The tiles' memory is faulted in on other threads while the picture decodes.
void SdlRenderer::ReserveMemory(const std::vector<Tile>& tiles) {
    for (const Tile& t : tiles) {
        sdltexturememory::Reserve(TileBytes(t));
    }
}

// Rows [first, end) of a picture into the tiles they cross. A tile's device texture is made
// with its first rows, which spreads the cost of making them (a software renderer clears each
// one) over the frames; it is drawn once all its rows are in.
void SdlRenderer::UploadRows(std::vector<Tile>& tiles, const Texture& texture, int first, int end,
                             const std::uint8_t* rows) {
    auto pitch = static_cast<std::size_t>(texture.width()) * 4;
    std::vector<RowCopy> copies;
    for (Tile& t : tiles) {
        int y0 = std::max(first, t.y), y1 = std::min(end, t.y + t.h);
        if (y0 >= y1) {
            continue;
        }
        // A software texture is plain memory the copy workers can fill (see CopyRows).
        if (!t.texture && !MakeTileTexture(t, texture)) {
            continue;
        }
        SDL_Rect r{0, y0 - t.y, t.w, y1 - y0};
        const std::uint8_t* from = rows + (y0 - first) * pitch + static_cast<std::size_t>(t.x) * 4;
        void* to = nullptr;
        int toPitch = 0;
        if (software && SDL_LockTexture(t.texture, &r, &to, &toPitch) == 0) {
            copies.push_back({t.texture, static_cast<std::uint8_t*>(to), toPitch, from, pitch,
                              static_cast<std::size_t>(t.w) * 4, y1 - y0});
        } else {
            SDL_UpdateTexture(t.texture, &r, from, static_cast<int>(pitch));
        }
        t.rowsIn += y1 - y0;
    }
    CopyRows(copies);
}

// Copies rows into locked software textures on the copy workers, the main thread waiting: the
// frame takes about as long, but the main thread's core is free for the copy's length.
void SdlRenderer::CopyRows(const std::vector<RowCopy>& copies) {
    if (copies.empty()) {
        return;
    }
    static WorkerPool workers(2);
    constexpr int PARTS = 2; // each tile's rows in two halves, one per worker
    std::latch done(static_cast<std::ptrdiff_t>(copies.size()) * PARTS);
    for (const RowCopy& c : copies) {
        for (int part = 0; part < PARTS; ++part) {
            workers.Submit([&c, &done, part] {
                int from = c.rows * part / PARTS, to = c.rows * (part + 1) / PARTS;
                for (int y = from; y < to; ++y) {
                    std::memcpy(c.to + static_cast<std::size_t>(y) * c.toPitch,
                                c.from + static_cast<std::size_t>(y) * c.fromPitch, c.rowBytes);
                }
                done.count_down();
            });
        }
    }
    done.wait();
    for (const RowCopy& c : copies) {
        SDL_UnlockTexture(c.texture);
    }
}

// Uploads the bands the workers have ready, within this frame's byte budget (headless: all of
// them, waiting for the rest), into every look the stream makes; each band's buffers go back
// as soon as it is on the device.
int SdlRenderer::UploadBands(Texture& texture, DeviceTexture& device) {
    int taken = UploadBandsInto(texture, device);
    UnlockFilled(device.tiles);
    UnlockFilled(device.greyTiles);
    return taken;
}

void SdlRenderer::AccountRows(std::vector<Tile>& tiles, int first, int end) {
    for (Tile& t : tiles) {
        t.rowsIn += std::max(0, std::min(end, t.y + t.h) - std::max(first, t.y));
    }
}

// A tile the workers wrote whole is handed back to SDL before it is drawn.
void SdlRenderer::UnlockFilled(std::vector<Tile>& tiles) {
    for (Tile& t : tiles) {
        if (t.locked && t.rowsIn >= t.h) {
            SDL_UnlockTexture(t.texture);
            t.locked = false;
        }
    }
}

int SdlRenderer::UploadBandsInto(Texture& texture, DeviceTexture& device) {
    std::size_t bandBytes = static_cast<std::size_t>(texture.width()) * 4 * Texture::BAND_ROWS;
    int taken = 0;
    for (;;) {
        bool took = false;
        for (int b = 0; b < texture.BandCount(); ++b) {
            if (!waitForPictures && uploadBytesLeft < bandBytes && uploadedThisFrame) {
                return taken;
            }
            Texture::Band band;
            if (!texture.TakeBand(b, band)) {
                continue;
            }
            if (device.sink) {
                // The rows are in the locked tiles already (or, for a band decoded the usual
                // way, go there now).
                if (!band.delivered) {
                    auto pitch = static_cast<std::size_t>(texture.width()) * 4;
                    for (int y = band.first; y < band.end; ++y) {
                        auto at = static_cast<std::size_t>(y - band.first) * pitch;
                        device.sink->Row(y, band.colour ? band.colour + at : nullptr,
                                         band.grey ? band.grey + at : nullptr);
                    }
                }
                for (bool grey : {false, true}) {
                    if (texture.Makes(grey)) {
                        AccountRows(grey ? device.greyTiles : device.tiles, band.first, band.end);
                    }
                }
                took = true;
                texture.BandUploaded(b);
                ++taken;
                continue;
            }
            if (!waitForPictures && WaitsForMemory(device, band)) {
                return taken; // its tile's memory is still being faulted in; next frame
            }
            for (bool grey : {false, true}) {
                const std::uint8_t* px = grey ? band.grey : band.colour;
                std::vector<Tile>& tiles = grey ? device.greyTiles : device.tiles;
                if (!px) {
                    continue;
                }
                if (tiles.empty()) {
                    tiles = CreateTiles(texture);
                }
                if (!device.hasPlaceholder[grey]) {
                    device.placeholder[grey] =
                        MeanColour(px, band.end - band.first, texture.width());
                    device.hasPlaceholder[grey] = true;
                }
                UploadRows(tiles, texture, band.first, band.end, px);
                uploadBytesLeft -= std::min(uploadBytesLeft, bandBytes);
            }
            uploadedThisFrame = true;
            took = true;
            texture.BandUploaded(b); // the last one releases the stream
            ++taken;
        }
        if (!waitForPictures || texture.PixelsReleased() || texture.BandCount() == 0) {
            return taken;
        }
        if (!took) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

// Whether a band would make a tile whose reserved memory is not faulted in yet.
bool SdlRenderer::WaitsForMemory(const DeviceTexture& device, const Texture::Band& band) {
    if (!software) {
        return false;
    }
    for (const std::vector<Tile>* tiles : {&device.tiles, &device.greyTiles}) {
        for (const Tile& t : *tiles) {
            if (!t.texture && band.first < t.y + t.h && t.y < band.end &&
                sdltexturememory::Warming(TileBytes(t))) {
                return true;
            }
        }
    }
    return false;
}

// Software tiles whose rows the decoding workers write straight into, holding no band buffers:
// once the tiles' memory is faulted in (see SdlTextureMemory), every tile of each look the
// stream makes is made and locked, and the stream is told to send its rows there. False while
// the memory is still coming (a window tries again next frame; a headless frame waits).
bool SdlRenderer::PrepareSink(Texture& texture, DeviceTexture& device) {
    std::vector<std::vector<Tile>*> looks;
    for (bool grey : {false, true}) {
        if (texture.Makes(grey)) {
            std::vector<Tile>& tiles = grey ? device.greyTiles : device.tiles;
            if (tiles.empty()) {
                tiles = CreateTiles(texture);
                ReserveMemory(tiles);
            }
            looks.push_back(&tiles);
        }
    }
    auto warming = [&] {
        for (const std::vector<Tile>* tiles : looks) {
            for (const Tile& t : *tiles) {
                if (!t.texture && sdltexturememory::Warming(TileBytes(t))) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int i = 0; waitForPictures && warming() && i < 2000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (warming()) {
        return false;
    }
    for (const std::vector<Tile>* tiles : looks) {
        for (const Tile& t : *tiles) {
            if (t.rowsIn > 0 || t.texture) {
                device.sinkWaitFrames = -1; // rows came the usual way already: so the rest go
                return false;
            }
        }
    }
    auto sink = std::make_shared<TileSink>();
    for (std::vector<Tile>* tiles : looks) {
        bool grey = tiles == &device.greyTiles;
        for (Tile& t : *tiles) {
            void* memory = nullptr;
            int pitch = 0;
            if (!MakeTileTexture(t, texture)) {
                continue;
            }
            if (SDL_LockTexture(t.texture, nullptr, &memory, &pitch) != 0) {
                Log::Error("render: cannot write into a texture for '" + texture.name() +
                           "': " + SDL_GetError());
                t.rowsIn = t.h; // draws nothing rather than waiting for ever
                continue;
            }
            t.locked = true;
            (grey ? sink->grey : sink->colour)
                .push_back({static_cast<std::uint8_t*>(memory), pitch, t.x, t.y, t.w, t.h});
        }
    }
    device.sink = sink;
    texture.DecodeInto(sink);
    return true;
}

// Tiles whose bands have not all arrived draw nothing, so the scene's background shows there
// until they come.
std::vector<SdlRenderer::Tile>*
SdlRenderer::StreamedTiles(Texture& texture, RenderMaterial material, DeviceTexture& device) {
    bool grey = material == RenderMaterial::Grey;
    (grey ? device.wantsGrey : device.wantsFull) = true;
    std::vector<Tile>& tiles = grey ? device.greyTiles : device.tiles;
    if (tiles.empty()) {
        tiles = CreateTiles(texture);
        if (tiles.empty()) {
            return nullptr;
        }
        if (software && !texture.PixelsReleased()) {
            ReserveMemory(tiles);
        }
    }
    if (!Complete(tiles) && texture.PixelsReleased()) {
        // This look is not on the device and the stream is gone (a new renderer, a lost device,
        // a look asked for after the decode began): stream it again. A window shows the tiles
        // as they come; a headless frame starts over with the new revision at once and waits.
        texture.Redecode();
        return waitForPictures ? Tiles(texture, material) : nullptr;
    }
    grey ? texture.WantGrey() : texture.WantColour();
    bool makesThisLook = texture.Makes(grey);
    double cpuBefore = ThreadCpuMs();
    auto wallBefore = std::chrono::steady_clock::now();
    bool prepared = false; // the tiles were made this frame: part of the load's cost
    if (software && !device.sink && texture.CanDecodeIntoSink() && device.sinkWaitFrames >= 0) {
        prepared = PrepareSink(texture, device);
        if (!prepared) {
            // About half a second for the memory, then the usual way.
            if (device.sinkWaitFrames >= 0 && ++device.sinkWaitFrames < 30 && !waitForPictures) {
                pendingUploads = true;
                streamCpuMs += ThreadCpuMs() - cpuBefore;
                return &tiles;
            }
            device.sinkWaitFrames = -1;
        }
    }
    int taken = UploadBands(texture, device);
    double cpu = ThreadCpuMs() - cpuBefore;
    streamCpuMs += cpu;
    if (taken > 0 || prepared) {
        device.uploadCpuMs += cpu;
        device.worstUploadMs = std::max(
            device.worstUploadMs,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallBefore)
                .count());
        ++device.uploadFrames;
        if (texture.PixelsReleased()) {
            // Wall-clock time, so a script can set it against a process's start.
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
            char stats[128];
            std::snprintf(stats, sizeof stats,
                          "%d frames of uploads, the longest %.1f ms, %.1f ms of CPU in all",
                          device.uploadFrames, device.worstUploadMs, device.uploadCpuMs);
            Log::Info("render: picture '" + texture.name() + "' is all on the device at " +
                      std::to_string(ms) + " ms: " + stats);
        }
    }
    if (waitForPictures && makesThisLook == false && texture.PixelsReleased()) {
        return Tiles(texture, material); // the stream that makes it
    }
    device.opaque = texture.ReadyRows() == texture.height() && !texture.HasTranslucency();
    pendingUploads = pendingUploads || !Complete(tiles);
    return &tiles;
}

void SdlRenderer::SetBlend(std::vector<Tile>& tiles, bool blend) {
    SDL_BlendMode mode = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    for (Tile& t : tiles) {
        if (t.texture && t.blend != mode) {
            SDL_SetTextureBlendMode(t.texture, mode);
            t.blend = mode;
        }
    }
}

void SdlRenderer::SetClip(const ClipRect& clip) {
    if (!clip.enabled) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    SDL_Rect r{clip.x, clip.y, clip.width, clip.height};
    SDL_RenderSetClipRect(renderer, &r);
}

void SdlRenderer::Draw(const RenderList& list) {
    FreeReleased();
    sdltexturememory::DropStale();
    drawCalls = 0;
    uploadBytesLeft = uploadBytesPerFrame;
    uploadedThisFrame = false;
    pendingUploads = false;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, ToByte(list.clearColor.r), ToByte(list.clearColor.g),
                           ToByte(list.clearColor.b), ToByte(list.clearColor.a));
    SDL_RenderClear(renderer);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    frame = {-1, -1, static_cast<float>(outW) + 2, static_cast<float>(outH) + 2};
    frameVertices.resize(list.vertices.size());
    for (std::size_t i = 0; i < list.vertices.size(); ++i) {
        const RenderVertex& v = list.vertices[i];
        frameVertices[i] = {
            {v.position.x, v.position.y},
            {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
            {v.uv.x, v.uv.y}};
    }
    for (const RenderCommand& cmd : list.commands) {
        if (cmd.clip.enabled && (cmd.clip.width <= 0 || cmd.clip.height <= 0)) {
            continue; // masked away entirely
        }
        SetClip(cmd.clip);
        if (cmd.kind == RenderCommand::Kind::Text) {
            if (cmd.textIndex < list.texts.size()) {
                texts.Draw(list.texts[cmd.textIndex]);
                ++drawCalls;
            }
        } else {
            DrawGeometry(list, cmd);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    texts.EndFrame();
}

void SdlRenderer::DrawGeometry(const RenderList& list, const RenderCommand& cmd) {
    if (cmd.indexCount == 0 ||
        static_cast<std::size_t>(cmd.firstIndex) + cmd.indexCount > list.indices.size()) {
        return;
    }
    SDL_Texture* single = nullptr;
    if (cmd.texture) {
        std::vector<Tile>* tiles = Tiles(*cmd.texture, cmd.material);
        if (!tiles) {
            return; // an unloaded or undecodable picture draws nothing
        }
        // An opaque picture drawn at full alpha needs no blending, which saves a software
        // rasteriser (llvmpipe, SDL's own) reading back every pixel of the big map.
        const DeviceTexture& device = textures.at(cmd.texture->Id());
        bool blend = !device.opaque;
        std::size_t end = std::min<std::size_t>(list.vertices.size(),
                                                std::size_t{cmd.firstVertex} + cmd.vertexCount);
        for (std::size_t i = cmd.firstVertex; i < end && !blend; ++i) {
            blend = list.vertices[i].color.a < 1;
        }
        SetBlend(*tiles, blend);
        if (tiles->size() > 1 || device.streamed) {
            bool grey = cmd.material == RenderMaterial::Grey;
            DrawTiled(list, cmd, device, *tiles,
                      device.hasPlaceholder[grey] ? &device.placeholder[grey] : nullptr);
            return;
        }
        single = tiles->front().texture;
    }
    if (software) {
        DrawClipped(list, cmd, single);
        return;
    }
    const SDL_Vertex* v = frameVertices.data();
    SDL_RenderGeometryRaw(renderer, single, &v->position.x, sizeof(SDL_Vertex), &v->color,
                          sizeof(SDL_Vertex), &v->tex_coord.x, sizeof(SDL_Vertex),
                          static_cast<int>(frameVertices.size()),
                          list.indices.data() + cmd.firstIndex, static_cast<int>(cmd.indexCount),
                          sizeof(std::uint32_t));
    ++drawCalls;
}

namespace {

// A quad the list made with AddQuad whose edges are parallel to the screen's and to the
// picture's, in one colour: the common case (maps, sprites, UI), cut into tiles as rectangles.
bool IsAxisAlignedQuad(const RenderList& list, const std::uint32_t* idx) {
    if (idx[3] != idx[0] || idx[4] != idx[2] || idx[1] != idx[0] + 1 || idx[2] != idx[0] + 2 ||
        idx[5] != idx[0] + 3) {
        return false;
    }
    const RenderVertex* v = &list.vertices[idx[0]];
    auto same = [](float a, float b) { return a == b; };
    return same(v[0].position.y, v[1].position.y) && same(v[2].position.y, v[3].position.y) &&
           same(v[0].position.x, v[3].position.x) && same(v[1].position.x, v[2].position.x) &&
           same(v[0].uv.y, v[1].uv.y) && same(v[2].uv.y, v[3].uv.y) && same(v[0].uv.x, v[3].uv.x) &&
           same(v[1].uv.x, v[2].uv.x) && v[0].color == v[1].color && v[0].color == v[2].color &&
           v[0].color == v[3].color;
}

// The part of an axis-aligned quad over the uv rectangle [u0, u1] x [v0, v1]. With `snap` the
// piece's edges go to whole pixels, its uv following (and kept inside the tile): SDL's software
// renderer draws such a rectangle as a copy whose start and size it truncates apart, which left
// a row or column of no piece where two tiles met at a fraction of a pixel.
bool RectPiece(const RenderVertex* v, float u0, float u1, float v0, float v1, bool snap,
               const SDL_FRect* frame, Polygon& out) {
    float qa = v[0].uv.x, qb = v[1].uv.x, ra = v[0].uv.y, rb = v[3].uv.y;
    float cu0 = std::max(std::min(qa, qb), u0), cu1 = std::min(std::max(qa, qb), u1);
    float cv0 = std::max(std::min(ra, rb), v0), cv1 = std::min(std::max(ra, rb), v1);
    if (cu0 >= cu1 || cv0 >= cv1 || qa == qb || ra == rb) {
        return false;
    }
    float xa = v[0].position.x, xb = v[1].position.x, ya = v[0].position.y, yb = v[3].position.y;
    auto x = [&](float u) { return xa + (u - qa) / (qb - qa) * (xb - xa); };
    auto y = [&](float t) { return ya + (t - ra) / (rb - ra) * (yb - ya); };
    auto u = [&](float sx) { return std::clamp(qa + (sx - xa) / (xb - xa) * (qb - qa), u0, u1); };
    auto t = [&](float sy) { return std::clamp(ra + (sy - ya) / (yb - ya) * (rb - ra), v0, v1); };
    float px0 = x(cu0), px1 = x(cu1), py0 = y(cv0), py1 = y(cv1);
    bool moved = false;
    if (snap) {
        px0 = std::round(px0), px1 = std::round(px1), py0 = std::round(py0), py1 = std::round(py1);
        if (px0 == px1 || py0 == py1) {
            return false; // covers no pixel centre
        }
        moved = true;
    }
    if (frame) {
        // Cut to the frame (whole pixels), the uv following as for snapped edges.
        auto cut = [&](float& a, float lo, float hi) {
            float was = a;
            a = std::clamp(a, lo, hi);
            moved = moved || a != was;
        };
        for (float* px : {&px0, &px1}) {
            cut(*px, frame->x, frame->x + frame->w);
        }
        for (float* py : {&py0, &py1}) {
            cut(*py, frame->y, frame->y + frame->h);
        }
        if (px0 == px1 || py0 == py1) {
            return false; // wholly outside
        }
    }
    if (moved) {
        cu0 = u(px0), cu1 = u(px1), cv0 = t(py0), cv1 = t(py1);
    }
    const Color& c = v[0].color;
    out = {{px0, py0, cu0, cv0, c.r, c.g, c.b, c.a},
           {px1, py0, cu1, cv0, c.r, c.g, c.b, c.a},
           {px1, py1, cu1, cv1, c.r, c.g, c.b, c.a},
           {px0, py1, cu0, cv1, c.r, c.g, c.b, c.a}};
    return true;
}

// A placeholder piece: no texture, its colours times the placeholder's.
const std::vector<SDL_Vertex>& Tinted(std::vector<SDL_Vertex>& piece, const SDL_Color* tint) {
    if (tint) {
        for (SDL_Vertex& v : piece) {
            v.color = {static_cast<Uint8>(v.color.r * tint->r / 255),
                       static_cast<Uint8>(v.color.g * tint->g / 255),
                       static_cast<Uint8>(v.color.b * tint->b / 255),
                       static_cast<Uint8>(v.color.a * tint->a / 255)};
        }
    }
    return piece;
}

// A piece's vertices with uv over its tile. Clamped: rounding past the tile's edge would make
// SDL's software renderer read outside the texture.
const std::vector<SDL_Vertex>& TileVertices(const Polygon& poly, int tx, int ty, int tw, int th,
                                            float W, float H, std::vector<SDL_Vertex>& out) {
    out.clear();
    for (const ClipVertex& p : poly) {
        out.push_back({{p.x, p.y},
                       {ToByte(p.r), ToByte(p.g), ToByte(p.b), ToByte(p.a)},
                       {Clamp01((p.u * W - tx) / tw), Clamp01((p.v * H - ty) / th)}});
    }
    return out;
}

} // namespace

// A picture larger than one tile is drawn piece by piece, each piece with its tile. An
// axis-aligned quad is cut into rectangles; any other triangle is clipped along the tile edges
// in uv space (which leaves thin slivers, so it is only the fallback: SDL's software renderer
// reads outside the texture on slivers). Triangles go in groups of two (the quads the list is
// made of), whose pieces cannot overlap, so a quad costs one draw per tile it touches and the
// order between quads is kept.
void SdlRenderer::DrawTiled(const RenderList& list, const RenderCommand& cmd,
                            const DeviceTexture& device, const std::vector<Tile>& tiles,
                            const SDL_Color* placeholder) {
    auto W = static_cast<float>(device.width), H = static_cast<float>(device.height);
    std::uint32_t group = cmd.indexCount % 6 == 0 ? 6 : 3;
    Polygon poly, scratch;
    std::vector<SDL_Vertex> piece;
    batch.tile = -1;
    for (std::uint32_t g = 0; g < cmd.indexCount; g += group) {
        const std::uint32_t* idx = list.indices.data() + cmd.firstIndex + g;
        bool rect = group == 6 && IsAxisAlignedQuad(list, idx);
        float umin = 1e30f, umax = -1e30f, vmin = 1e30f, vmax = -1e30f;
        for (std::uint32_t k = 0; k < group; ++k) {
            const Vec2& uv = list.vertices[idx[k]].uv;
            umin = std::min(umin, uv.x), umax = std::max(umax, uv.x);
            vmin = std::min(vmin, uv.y), vmax = std::max(vmax, uv.y);
        }
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            const Tile& tile = tiles[t];
            // A streamed tile not filled yet shows the picture's mean colour, once known.
            bool missing = !tile.texture || tile.rowsIn < tile.h;
            if (missing && !placeholder) {
                continue;
            }
            int key = missing ? PLACEHOLDER : static_cast<int>(t);
            float u0 = tile.x / W, u1 = (tile.x + tile.w) / W;
            float v0 = tile.y / H, v1 = (tile.y + tile.h) / H;
            if (umax < u0 || umin > u1 || vmax < v0 || vmin > v1) {
                continue;
            }
            if (rect) {
                if (RectPiece(&list.vertices[idx[0]], u0, u1, v0, v1, snapPieces,
                              software ? &frame : nullptr, poly)) {
                    TileVertices(poly, tile.x, tile.y, tile.w, tile.h, W, H, piece);
                    AppendPiece(key, tiles, Tinted(piece, missing ? placeholder : nullptr));
                }
                continue;
            }
            for (std::uint32_t k = 0; k < group; k += 3) {
                poly.clear();
                for (std::uint32_t j = 0; j < 3; ++j) {
                    const RenderVertex& rv = list.vertices[idx[k + j]];
                    poly.push_back({rv.position.x, rv.position.y, rv.uv.x, rv.uv.y, rv.color.r,
                                    rv.color.g, rv.color.b, rv.color.a});
                }
                ClipAgainst(poly, scratch, Axis::U, u0, 1);
                ClipAgainst(scratch, poly, Axis::U, u1, -1);
                ClipAgainst(poly, scratch, Axis::V, v0, 1);
                ClipAgainst(scratch, poly, Axis::V, v1, -1);
                if (software) {
                    ClipToFrame(poly, scratch, frame);
                }
                if (poly.size() >= 3) {
                    TileVertices(poly, tile.x, tile.y, tile.w, tile.h, W, H, piece);
                    AppendPiece(key, tiles, Tinted(piece, missing ? placeholder : nullptr));
                }
            }
        }
    }
    FlushBatch(tiles);
}

// A software renderer's draw of one picture (or none): shapes reaching past the frame are cut
// to it first (see ClipToFrame); the rest go as they are, sharing their vertices as the list
// made them, so SDL still draws its quads as rectangle copies.
void SdlRenderer::DrawClipped(const RenderList& list, const RenderCommand& cmd,
                              SDL_Texture* texture) {
    auto outside = [&](const Vec2& p) {
        return p.x < frame.x || p.x > frame.x + frame.w || p.y < frame.y || p.y > frame.y + frame.h;
    };
    const std::uint32_t* idx = list.indices.data() + cmd.firstIndex;
    bool any = false;
    for (std::uint32_t k = 0; k < cmd.indexCount && !any; ++k) {
        any = outside(list.vertices[idx[k]].position);
    }
    if (!any) {
        const SDL_Vertex* v = frameVertices.data();
        SDL_RenderGeometryRaw(renderer, texture, &v->position.x, sizeof(SDL_Vertex), &v->color,
                              sizeof(SDL_Vertex), &v->tex_coord.x, sizeof(SDL_Vertex),
                              static_cast<int>(frameVertices.size()), idx,
                              static_cast<int>(cmd.indexCount), sizeof(std::uint32_t));
        ++drawCalls;
        return;
    }
    batch.vertices = frameVertices;
    batch.indices.clear();
    Polygon poly, scratch;
    auto add = [&](const Polygon& shape) {
        int base = static_cast<int>(batch.vertices.size());
        for (const ClipVertex& p : shape) {
            batch.vertices.push_back(
                {{p.x, p.y}, {ToByte(p.r), ToByte(p.g), ToByte(p.b), ToByte(p.a)}, {p.u, p.v}});
        }
        for (int j = 1; j + 1 < static_cast<int>(shape.size()); ++j) {
            batch.indices.insert(batch.indices.end(), {base, base + j, base + j + 1});
        }
    };
    auto corner = [&](std::uint32_t i) {
        const RenderVertex& rv = list.vertices[i];
        return ClipVertex{rv.position.x, rv.position.y, rv.uv.x,    rv.uv.y,
                          rv.color.r,    rv.color.g,    rv.color.b, rv.color.a};
    };
    bool quads = cmd.indexCount % 6 == 0;
    for (std::uint32_t k = 0; k < cmd.indexCount;) {
        const std::uint32_t* at = idx + k;
        std::uint32_t n = quads && IsAxisAlignedQuad(list, at) ? 6 : 3;
        bool out = false;
        for (std::uint32_t j = 0; j < n && !out; ++j) {
            out = outside(list.vertices[at[j]].position);
        }
        if (!out) {
            for (std::uint32_t j = 0; j < n; ++j) {
                batch.indices.push_back(static_cast<int>(at[j]));
            }
        } else {
            // A quad is cut whole (its corners in order), a triangle alone.
            const std::array<std::uint32_t, 4> corners{at[0], at[1], at[2], n == 6 ? at[5] : 0};
            poly.clear();
            for (std::uint32_t c = 0; c < (n == 6 ? 4u : 3u); ++c) {
                poly.push_back(corner(corners[c]));
            }
            ClipToFrame(poly, scratch, frame);
            add(poly);
        }
        k += n;
    }
    SubmitBatch(texture);
}

void SdlRenderer::AppendPiece(int t, const std::vector<Tile>& tiles,
                              const std::vector<SDL_Vertex>& piece) {
    if (batch.tile != t) {
        FlushBatch(tiles);
        batch.tile = t;
    }
    int base = static_cast<int>(batch.vertices.size());
    batch.vertices.insert(batch.vertices.end(), piece.begin(), piece.end());
    for (int j = 1; j + 1 < static_cast<int>(piece.size()); ++j) {
        batch.indices.insert(batch.indices.end(), {base, base + j, base + j + 1});
    }
}

void SdlRenderer::FlushBatch(const std::vector<Tile>& tiles) {
    SubmitBatch(batch.tile >= 0 ? tiles[static_cast<std::size_t>(batch.tile)].texture : nullptr,
                batch.tile != -1);
    batch.tile = -1;
}

// Draws the batch's triangles with `texture` (when `draw`) and empties it.
void SdlRenderer::SubmitBatch(SDL_Texture* texture, bool draw) {
    if (draw && !batch.indices.empty()) {
        SDL_RenderGeometry(renderer, texture, batch.vertices.data(),
                           static_cast<int>(batch.vertices.size()), batch.indices.data(),
                           static_cast<int>(batch.indices.size()));
        ++drawCalls;
    }
    batch.vertices.clear();
    batch.indices.clear();
}

} // namespace engine
