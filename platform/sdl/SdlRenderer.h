#pragma once

#include "engine/render/RenderList.h"
#include "engine/render/Texture.h"
#include "platform/sdl/SdlTextCache.h"

#include <SDL.h>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

// Draws a render list on an SDL renderer (the window's accelerated one, or a software renderer
// on a surface for headless frames). Each picture is uploaded once, as tiles of at most
// MAX_TILE x MAX_TILE, and again only when its pixels change; the grey material uses a grey
// copy made once. A streamed picture's bands are uploaded into its tiles as the workers finish
// them, a tile's worth of bytes per frame, each band handed back at once; its grey look comes
// from the workers; a tile is drawn once all its rows are in, and shows the picture's mean
// colour until then. A picture's device copy is freed when the picture is unloaded or destroyed.
class SdlRenderer final {
public:
    static constexpr int MAX_TILE = 2048;

    // Hears about released pictures for its lifetime (several renderers may live at once).
    // `defaultFont` draws texts that name no font.
    SdlRenderer(SDL_Renderer* renderer, std::filesystem::path defaultFont);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears to the list's clear colour and draws every command in order.
    void Draw(const RenderList& list);

    // May be called from any thread; the device copy is freed on the next Draw.
    void OnTextureReleased(std::uint64_t textureId);

    // The device lost every texture (a GPU reset): pictures are uploaded again as they are drawn.
    void DeviceReset();

    int TileSize() const { return tileSize; }
    // Bytes of streamed pictures uploaded per frame (at least one band), so no frame holds
    // long: a tile's worth through a GPU's driver; four with a software renderer, whose tiles
    // are filled by the copy workers in memory faulted in ahead (about 2 ms a tile).
    static constexpr std::size_t UPLOAD_BYTES_PER_FRAME = std::size_t{MAX_TILE} * MAX_TILE * 4;
    static constexpr std::size_t SOFTWARE_UPLOAD_BYTES_PER_FRAME = 4 * UPLOAD_BYTES_PER_FRAME;
    void SetUploadBytesPerFrame(std::size_t bytes) { uploadBytesPerFrame = bytes; }
    // Headless frames are stepped, not timed: there a frame waits for the streamed pictures it
    // draws and fills all their tiles, so what it shows does not depend on the decoder's speed.
    void SetWaitForPictures(bool wait) { waitForPictures = wait; }
    // Whether a streamed picture drawn last frame still has tiles to fill: draw again.
    bool HasPendingUploads() const { return pendingUploads; }
    // Device copies held (one per picture, whatever its tile count).
    int DeviceTextureCount() const { return static_cast<int>(textures.size()); }
    int DrawCallsLastFrame() const { return drawCalls; }
    // CPU time of the drawing thread spent uploading streamed pictures, all frames together.
    double StreamCpuMs() const { return streamCpuMs; }
    SDL_Renderer* Handle() const { return renderer; }
    SdlTextCache& Texts() { return texts; }

private:
    struct Tile {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        int rowsIn = 0;      // rows uploaded; drawn once all are in
        bool locked = false; // its memory is being written by the decoding workers
    };
    class TileSink;
    struct DeviceTexture {
        std::uint32_t revision = 0;
        int width = 0, height = 0;
        bool opaque = false; // every pixel has full alpha
        std::vector<Tile> tiles;
        std::vector<Tile> greyTiles; // made on the first grey draw
        // A streamed picture's tiles exist before their pixels do; until then they show the
        // mean colour of the first band, per look (colour, grey).
        bool streamed = false;
        SDL_Color placeholder[2] = {};
        bool hasPlaceholder[2] = {false, false};
        // The load's cost on this thread, logged when the last band is in.
        int uploadFrames = 0;
        double worstUploadMs = 0, uploadCpuMs = 0;
        bool wantsFull = false, wantsGrey = false;
        // Software tiles the workers decode straight into (see PrepareSink).
        std::shared_ptr<TileSink> sink;
        int sinkWaitFrames = 0;
    };
    struct Batch {
        int tile = -1;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };

    std::vector<Tile>* Tiles(Texture& texture, RenderMaterial material);
    std::vector<Tile>* StreamedTiles(Texture& texture, RenderMaterial material,
                                     DeviceTexture& device);
    std::vector<Tile> CreateTiles(const Texture& texture);
    static bool Complete(const std::vector<Tile>& tiles);
    bool WaitsForMemory(const DeviceTexture& device, const Texture::Band& band);
    // Rows bound for a locked software texture.
    struct RowCopy {
        SDL_Texture* texture;
        std::uint8_t* to;
        int toPitch;
        const std::uint8_t* from;
        std::size_t fromPitch, rowBytes;
        int rows;
    };
    static void CopyRows(const std::vector<RowCopy>& copies);
    void UploadRows(std::vector<Tile>& tiles, const Texture& texture, int first, int end,
                    const std::uint8_t* rows);
    int UploadBands(Texture& texture, DeviceTexture& device); // bands taken
    std::vector<Tile> Upload(const Texture& texture, const std::uint8_t* pixels);
    void FreeReleased();
    static void FreeTiles(std::vector<Tile>& tiles);
    void SetClip(const ClipRect& clip);
    static void SetBlend(std::vector<Tile>& tiles, bool blend);
    void DrawGeometry(const RenderList& list, const RenderCommand& cmd);
    void DrawTiled(const RenderList& list, const RenderCommand& cmd, const DeviceTexture& device,
                   const std::vector<Tile>& tiles, const SDL_Color* placeholder);
    static constexpr int PLACEHOLDER = -2; // the batch of untextured placeholder pieces
    void AppendPiece(int tile, const std::vector<Tile>& tiles,
                     const std::vector<SDL_Vertex>& piece);
    void DrawClipped(const RenderList& list, const RenderCommand& cmd, SDL_Texture* texture);
    void DropDevice(DeviceTexture& device);
    bool MakeTileTexture(Tile& t, const Texture& texture);
    static std::size_t TileBytes(const Tile& t);
    static void ReserveMemory(const std::vector<Tile>& tiles);
    bool PrepareSink(Texture& texture, DeviceTexture& device);
    static void AccountRows(std::vector<Tile>& tiles, int first, int end);
    static void UnlockFilled(std::vector<Tile>& tiles);
    int UploadBandsInto(Texture& texture, DeviceTexture& device);
    void SubmitBatch(SDL_Texture* texture, bool draw = true);
    void FlushBatch(const std::vector<Tile>& tiles);

    SDL_Renderer* renderer;
    int tileSize = MAX_TILE;
    // Tile pieces on whole pixels (see RectPiece): the software renderer needs it, a GPU's
    // triangles meet without gaps and keep their sub-pixel place.
    bool snapPieces = false;
    bool software = false; // textures live in system memory (SDL's software renderer)
    SdlTextCache texts;
    std::unordered_map<std::uint64_t, DeviceTexture> textures;
    std::mutex releasedMutex;
    std::vector<std::uint64_t> released;
    std::vector<SDL_Vertex> frameVertices;
    SDL_FRect frame{}; // the output, a pixel beyond each edge: software draws are cut to it
    Batch batch;
    int drawCalls = 0;
    std::size_t uploadBytesPerFrame = UPLOAD_BYTES_PER_FRAME;
    std::size_t uploadBytesLeft = UPLOAD_BYTES_PER_FRAME;
    bool uploadedThisFrame = false;
    double streamCpuMs = 0;
    bool pendingUploads = false;
    bool waitForPictures = false;
};

} // namespace engine
