#include "platform/sdl/SdlRenderer.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255));
}

std::vector<std::uint8_t> GreyCopy(const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> grey(rgba.size());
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

// One Sutherland-Hodgman pass: keeps the part of `in` where sign * (coord - edge) >= 0.
void ClipAgainst(const Polygon& in, Polygon& out, bool useU, float edge, float sign) {
    out.clear();
    auto inside = [&](const ClipVertex& p) { return sign * ((useU ? p.u : p.v) - edge) >= 0; };
    for (std::size_t i = 0; i < in.size(); ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % in.size()];
        bool pIn = inside(p), qIn = inside(q);
        if (pIn) {
            out.push_back(p);
        }
        if (pIn != qIn) {
            float pc = useU ? p.u : p.v, qc = useU ? q.u : q.v;
            out.push_back(Mix(p, q, (edge - pc) / (qc - pc)));
        }
    }
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::filesystem::path defaultFont)
    : renderer(renderer), texts(renderer, std::move(defaultFont)) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        int limit = std::min(info.max_texture_width, info.max_texture_height);
        if (limit > 0) {
            tileSize = std::min(MAX_TILE, limit);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    Texture::SetDeviceListener(this);
}

SdlRenderer::~SdlRenderer() {
    Texture::SetDeviceListener(nullptr);
    for (auto& [id, device] : textures) {
        FreeTiles(device.tiles);
        FreeTiles(device.greyTiles);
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
            FreeTiles(it->second.tiles);
            FreeTiles(it->second.greyTiles);
            textures.erase(it);
        }
    }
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
            tiles.push_back(t);
        }
    }
    return tiles;
}

const std::vector<SdlRenderer::Tile>* SdlRenderer::Tiles(const Texture& texture,
                                                         RenderMaterial material) {
    auto it = textures.find(texture.Id());
    bool usable =
        texture.HasPixels() && texture.width() > 0 && texture.height() > 0 &&
        texture.Pixels().size() >= static_cast<std::size_t>(texture.width()) * texture.height() * 4;
    if (!usable) {
        if (it != textures.end()) {
            FreeTiles(it->second.tiles);
            FreeTiles(it->second.greyTiles);
            textures.erase(it);
        }
        return nullptr;
    }
    if (it == textures.end()) {
        it = textures.emplace(texture.Id(), DeviceTexture{}).first;
    }
    DeviceTexture& device = it->second;
    if (device.revision != texture.Revision() || device.tiles.empty()) {
        FreeTiles(device.tiles);
        FreeTiles(device.greyTiles);
        device.revision = texture.Revision();
        device.width = texture.width();
        device.height = texture.height();
        device.tiles = Upload(texture, texture.Pixels().data());
    }
    if (material == RenderMaterial::Grey) {
        if (device.greyTiles.empty()) {
            device.greyTiles = Upload(texture, GreyCopy(texture.Pixels()).data());
        }
        return device.greyTiles.empty() ? nullptr : &device.greyTiles;
    }
    return device.tiles.empty() ? nullptr : &device.tiles;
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
    drawCalls = 0;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, ToByte(list.clearColor.r), ToByte(list.clearColor.g),
                           ToByte(list.clearColor.b), ToByte(list.clearColor.a));
    SDL_RenderClear(renderer);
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
        const std::vector<Tile>* tiles = Tiles(*cmd.texture, cmd.material);
        if (!tiles) {
            return; // an unloaded or undecodable picture draws nothing
        }
        if (tiles->size() > 1) {
            DrawTiled(list, cmd, textures.at(cmd.texture->Id()), *tiles);
            return;
        }
        single = tiles->front().texture;
    }
    const SDL_Vertex* v = frameVertices.data();
    SDL_RenderGeometryRaw(renderer, single, &v->position.x, sizeof(SDL_Vertex), &v->color,
                          sizeof(SDL_Vertex), &v->tex_coord.x, sizeof(SDL_Vertex),
                          static_cast<int>(frameVertices.size()),
                          list.indices.data() + cmd.firstIndex, static_cast<int>(cmd.indexCount),
                          sizeof(std::uint32_t));
    ++drawCalls;
}

// A picture larger than one tile: every triangle is cut along the tile edges in uv space, and
// each piece drawn with its tile. Triangles go in groups of two (the quads the list is made
// of), whose pieces cannot overlap, so a quad costs one draw per tile it touches and the order
// between quads is kept.
void SdlRenderer::DrawTiled(const RenderList& list, const RenderCommand& cmd,
                            const DeviceTexture& device, const std::vector<Tile>& tiles) {
    auto W = static_cast<float>(device.width), H = static_cast<float>(device.height);
    std::uint32_t group = cmd.indexCount % 6 == 0 ? 6 : 3;
    Polygon poly, scratch;
    batch.tile = -1;
    for (std::uint32_t g = 0; g < cmd.indexCount; g += group) {
        const std::uint32_t* idx = list.indices.data() + cmd.firstIndex + g;
        float umin = 1e30f, umax = -1e30f, vmin = 1e30f, vmax = -1e30f;
        for (std::uint32_t k = 0; k < group; ++k) {
            const Vec2& uv = list.vertices[idx[k]].uv;
            umin = std::min(umin, uv.x), umax = std::max(umax, uv.x);
            vmin = std::min(vmin, uv.y), vmax = std::max(vmax, uv.y);
        }
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            const Tile& tile = tiles[t];
            float u0 = tile.x / W, u1 = (tile.x + tile.w) / W;
            float v0 = tile.y / H, v1 = (tile.y + tile.h) / H;
            if (umax < u0 || umin > u1 || vmax < v0 || vmin > v1) {
                continue;
            }
            for (std::uint32_t k = 0; k < group; k += 3) {
                poly.clear();
                for (std::uint32_t j = 0; j < 3; ++j) {
                    const RenderVertex& rv = list.vertices[idx[k + j]];
                    poly.push_back({rv.position.x, rv.position.y, rv.uv.x, rv.uv.y, rv.color.r,
                                    rv.color.g, rv.color.b, rv.color.a});
                }
                ClipAgainst(poly, scratch, true, u0, 1);
                ClipAgainst(scratch, poly, true, u1, -1);
                ClipAgainst(poly, scratch, false, v0, 1);
                ClipAgainst(scratch, poly, false, v1, -1);
                if (poly.size() < 3) {
                    continue;
                }
                if (batch.tile != static_cast<int>(t)) {
                    FlushBatch(tiles);
                    batch.tile = static_cast<int>(t);
                }
                int base = static_cast<int>(batch.vertices.size());
                for (const ClipVertex& p : poly) {
                    batch.vertices.push_back(
                        {{p.x, p.y},
                         {ToByte(p.r), ToByte(p.g), ToByte(p.b), ToByte(p.a)},
                         {(p.u * W - tile.x) / tile.w, (p.v * H - tile.y) / tile.h}});
                }
                for (int j = 1; j + 1 < static_cast<int>(poly.size()); ++j) {
                    batch.indices.insert(batch.indices.end(), {base, base + j, base + j + 1});
                }
            }
        }
    }
    FlushBatch(tiles);
}

void SdlRenderer::FlushBatch(const std::vector<Tile>& tiles) {
    if (batch.tile >= 0 && !batch.indices.empty()) {
        SDL_RenderGeometry(renderer, tiles[static_cast<std::size_t>(batch.tile)].texture,
                           batch.vertices.data(), static_cast<int>(batch.vertices.size()),
                           batch.indices.data(), static_cast<int>(batch.indices.size()));
        ++drawCalls;
    }
    batch.vertices.clear();
    batch.indices.clear();
    batch.tile = -1;
}

} // namespace engine
