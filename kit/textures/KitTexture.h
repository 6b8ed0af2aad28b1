#pragma once

#include "engine/core/Math.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace engine {
class Sprite;
class Texture;
} // namespace engine

namespace kit {

// A pixel position: x from the left, y from the bottom row.
struct KitPixel {
    int x = 0;
    int y = 0;
    bool operator==(const KitPixel&) const = default;
};

// Image utilities for tools and screens that build pictures at run time: sprites and textures
// from colours, crops, outlines, recolouring, merging and splitting, and PNG files. Pixel (x, y)
// counts x from the left and y from the bottom row; channels are 0..1; two colours are equal
// when their squared channel differences sum to less than 1e-10. Sizes that come out as zero
// or less make no texture: those operations return null (or the input where the texture is
// returned unchanged).
class KitTexture {
public:
    using TexturePtr = std::shared_ptr<engine::Texture>;

    static engine::Color GetPixel(const engine::Texture& texture, int x, int y);
    static void SetPixel(engine::Texture& texture, int x, int y, engine::Color color);
    static bool SameColor(engine::Color a, engine::Color b);

    // The whole texture, pivot at its centre, 72 pixels per world unit.
    static std::shared_ptr<engine::Sprite> CreateSprite(TexturePtr texture);
    static std::shared_ptr<engine::Sprite> CreateSprite(const std::vector<engine::Color>& colors,
                                                        int width, int height);
    // Colours row by row from y = 0; null when the sizes do not fit the colours.
    static TexturePtr CreateTextureFromColor(const std::vector<engine::Color>& colors, int width,
                                             int height);
    static TexturePtr CropTransparencyOfTexture(TexturePtr texture, float alpha);
    static TexturePtr MakeOutlineTexture(const TexturePtr& texture, int outlineWidth,
                                         engine::Color outlineColor, bool onlyOutline);
    static std::vector<TexturePtr> AutoCutTexture(const TexturePtr& texture);
    static bool IsNotBlackAndTransparent(engine::Color color);
    static std::vector<KitPixel> GetTextureOutline(const TexturePtr& texture);
    static std::vector<KitPixel> SortOutlinePixelsByClockwise(const TexturePtr& texture);
    static std::vector<KitPixel> GetTransparentOutlinePixels(const TexturePtr& texture);
    static bool IsOnOutline(const TexturePtr& texture, engine::Vec2 point);
    // A PNG at `fullPath`, its folder made when missing, replacing any file; false (logged)
    // when it cannot be written.
    static bool SaveTexture(const engine::Texture& texture, const std::filesystem::path& fullPath);
    static TexturePtr SetColorTexture(const TexturePtr& texture, engine::Color target);
    static TexturePtr MergeTexture(const std::vector<TexturePtr>& textures);
};

} // namespace kit
