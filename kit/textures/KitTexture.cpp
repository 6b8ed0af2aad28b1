/*
 * Works on texture pixels in memory to build sprites, crop, outline, cut apart, recolour, merge
 * and save images. Coordinates count y from the bottom while the bytes are stored top row first;
 * At converts between the two, and GetPixel, SetPixel and Alpha8 go through it. These helpers do
 * not check bounds, so the loops stay within the size or ask Inside first. The image operations
 * read the given texture and draw into a new one made by Blank or Copy, so tests never see pixels
 * that were just drawn.
 */
#include "kit/textures/KitTexture.h"

#include "engine/render/PngFile.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>

namespace kit {
namespace {

using engine::Color;
using engine::Texture;

std::uint8_t Byte(float v) {
    // Clamping first keeps values outside 0 to 1 from wrapping around in the byte. Rounding turns
    // 0.5 into 128, where truncation would give 127.
    return static_cast<std::uint8_t>(std::lround(engine::Clamp01(v) * 255));
}

// Offset of pixel (x, y) in the top-row-first storage.
std::size_t At(const Texture& t, int x, int y) {
    // In a texture 4 wide and 3 high, pixel (1, 0) lies in the last stored row: (2 * 4 + 1) * 4 =
    // 36. The casts come before the multiplication so that large textures do not overflow int.
    return (static_cast<std::size_t>(t.height() - 1 - y) * static_cast<std::size_t>(t.width()) +
            static_cast<std::size_t>(x)) *
           4;
}

bool Inside(const Texture& t, int x, int y) {
    return x >= 0 && y >= 0 && x < t.width() && y < t.height();
}

std::uint8_t Alpha8(const Texture& t, int x, int y) {
    return t.Pixels()[At(t, x, y) + 3];
}

KitTexture::TexturePtr Blank(int width, int height, const char* name) {
    // Zero in all four channels is transparent black, so pixels that are not drawn later stay
    // invisible.
    return Texture::FromPixels(name, width, height,
                               std::vector<std::uint8_t>(std::size_t(width) * height * 4, 0));
}

KitTexture::TexturePtr Copy(const Texture& t, const char* name) {
    return Texture::FromPixels(name, t.width(), t.height(), t.Pixels());
}

} // namespace

Color KitTexture::GetPixel(const Texture& t, int x, int y) {
    // The caller must keep x and y inside the texture; nothing here stops a read past the pixels.
    const std::uint8_t* p = t.Pixels().data() + At(t, x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void KitTexture::SetPixel(Texture& t, int x, int y, Color c) {
    std::uint8_t* p = t.MutablePixels().data() + At(t, x, y);
    p[0] = Byte(c.r);
    p[1] = Byte(c.g);
    p[2] = Byte(c.b);
    p[3] = Byte(c.a);
}

bool KitTexture::SameColor(Color a, Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // The squared distance must be below 1e-10, a distance of 0.00001. One byte step in one
    // channel is 1/255, or about 0.0039, so colours read from two pixels match only when their
    // bytes are equal.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

std::shared_ptr<engine::Sprite> KitTexture::CreateSprite(TexturePtr texture) {
    return texture ? engine::Sprite::Create(std::move(texture), 72, {0.5f, 0.5f}) : nullptr;
}

std::shared_ptr<engine::Sprite> KitTexture::CreateSprite(const std::vector<Color>& colors,
                                                         int width, int height) {
    // Colours that do not fit the size give a null texture, which comes out as a null sprite.
    return CreateSprite(CreateTextureFromColor(colors, width, height));
}

KitTexture::TexturePtr KitTexture::CreateTextureFromColor(const std::vector<Color>& colors,
                                                          int width, int height) {
    // The count must match exactly, because the loop below indexes colors without a check. The
    // list starts with the bottom row, left to right.
    if (width <= 0 || height <= 0 || colors.size() != std::size_t(width) * height) {
        return nullptr;
    }
    TexturePtr t = Blank(width, height, "KitTexture");
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SetPixel(*t, x, y, colors[std::size_t(y) * width + x]);
        }
    }
    return t;
}

KitTexture::TexturePtr KitTexture::CropTransparencyOfTexture(TexturePtr texture, float alpha) {
    const Texture& t = *texture;
    int w = t.width(), h = t.height();
    auto column = [&](int x, auto test) {
        for (int y = 0; y < h; ++y) {
            if (test(GetPixel(t, x, y).a)) {
                return true;
            }
        }
        return false;
    };
    auto row = [&](int y) {
        for (int x = 0; x < w; ++x) {
            if (GetPixel(t, x, y).a > alpha) {
                return true;
            }
        }
        return false;
    };
    auto visible = [alpha](float a) { return a > alpha; };
    auto opaque = [](float a) { return a >= 1; };
    // -1 stands for "not found yet". Each scan starts at its own side and ends at the first column
    // or row that passes, so a bound still at -1 afterwards means that nothing passed.
    int minX = -1, maxX = -1, minY = -1, maxY = -1;
    for (int x = 0; x < w && minX < 0; ++x) {
        minX = column(x, visible) ? x : -1;
    }
    for (int x = w - 1; x >= 0 && maxX < 0; --x) {
        maxX = column(x, opaque) ? x : -1;
    }
    for (int y = 0; y < h && minY < 0; ++y) {
        minY = row(y) ? y : -1;
    }
    for (int y = h - 1; y >= 0 && maxY < 0; --y) {
        maxY = row(y) ? y : -1;
    }
    // Bounds of 2 and 5 give a width of 3, which keeps columns 2, 3 and 4.
    int cw = maxX - minX, ch = maxY - minY;
    // Without a usable area the caller gets the same texture object back, not a copy.
    if (minX < 0 || maxX < 0 || minY < 0 || maxY < 0 || cw <= 0 || ch <= 0) {
        return texture;
    }
    // The last column and row are left out, as the bounds are taken.
    std::vector<Color> colors(std::size_t(cw) * ch, Color::Clear());
    for (int y = 0; y < ch; ++y) {
        for (int x = 0; x < cw; ++x) {
            // The result is a mask: pixels above alpha become white whatever their colour was, and
            // the rest stay clear.
            if (GetPixel(t, minX + x, minY + y).a > alpha) {
                colors[std::size_t(y) * cw + x] = Color::White();
            }
        }
    }
    return CreateTextureFromColor(colors, cw, ch);
}

KitTexture::TexturePtr KitTexture::MakeOutlineTexture(const TexturePtr& texture, int width,
                                                      Color outline, bool onlyOutline) {
    const Texture& t = *texture;
    TexturePtr out = Copy(t, "KitTexture outline");
    auto nearVisible = [&](int x, int y) {
        // Searches a square around the pixel, so corners count as near. A width of 2 means up to
        // 25 reads for each transparent pixel, and a width of 0 looks only at the pixel itself and
        // draws no outline.
        for (int dx = -width; dx <= width; ++dx) {
            for (int dy = -width; dy <= width; ++dy) {
                if (Inside(t, x + dx, y + dy) && Alpha8(t, x + dx, y + dy) > 0) {
                    return true;
                }
            }
        }
        return false;
    };
    for (int x = 0; x < t.width(); ++x) {
        for (int y = 0; y < t.height(); ++y) {
            // Only fully transparent pixels can become outline, so the line grows outward and a
            // faint pixel with alpha 1 of 255 is kept as part of the image.
            if (Alpha8(t, x, y) == 0 && nearVisible(x, y)) {
                SetPixel(*out, x, y, outline);
            } else if (onlyOutline) {
                SetPixel(*out, x, y, Color::Clear());
            }
        }
    }
    return out;
}

bool KitTexture::IsNotBlackAndTransparent(Color c) {
    // Passes when alpha is at least 0.1 and at least one colour channel reaches 0.3. Dark grey
    // (0.2, 0.2, 0.2) fails even when opaque, which is what lets dark lines separate the regions
    // in AutoCutTexture.
    return !(c.a < 0.1f || (c.r < 0.3f && c.g < 0.3f && c.b < 0.3f));
}

std::vector<KitTexture::TexturePtr> KitTexture::AutoCutTexture(const TexturePtr& texture) {
    const Texture& t = *texture;
    int w = t.width(), h = t.height();
    // Shared by the search for starting pixels and by all fills, so no pixel ends up in two
    // regions.
    std::vector<bool> visited(std::size_t(w) * h, false);
    auto mark = [&](int x, int y) { visited[std::size_t(y) * w + x] = true; };
    auto seen = [&](int x, int y) { return visited[std::size_t(y) * w + x]; };
    std::vector<TexturePtr> regions;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            if (seen(x, y)) {
                continue;
            }
            mark(x, y);
            Color c = GetPixel(t, x, y);
            // Starting a region takes a bright, nearly opaque pixel, a stricter test than the one
            // for spreading. A starting pixel therefore passes the spreading test as well, and no
            // region comes out empty.
            if (!(c.a > 0.9f && (c.r >= 0.75f || c.g >= 0.75f || c.b >= 0.75f))) {
                continue;
            }
            // Each region keeps the full size of the source, so its pixels stay at their original
            // coordinates and MergeTexture can lay the regions back over each other.
            TexturePtr region = Blank(w, h, "KitTexture region");
            std::deque<KitPixel> queue{{x, y}};
            while (!queue.empty()) {
                KitPixel p = queue.front();
                queue.pop_front();
                Color pc = GetPixel(t, p.x, p.y);
                // A rejected pixel is neither drawn nor expanded, so the fill stops at dark or
                // transparent borders.
                if (!IsNotBlackAndTransparent(pc)) {
                    continue;
                }
                SetPixel(*region, p.x, p.y, pc);
                for (KitPixel n : {KitPixel{p.x - 1, p.y}, KitPixel{p.x + 1, p.y},
                                   KitPixel{p.x, p.y - 1}, KitPixel{p.x, p.y + 1}}) {
                    if (Inside(t, n.x, n.y) && !seen(n.x, n.y)) {
                        // Marked when queued, not when taken out; otherwise two neighbours could
                        // queue the same pixel twice.
                        mark(n.x, n.y);
                        queue.push_back(n);
                    }
                }
            }
            regions.push_back(std::move(region));
        }
    }
    return regions;
}

std::vector<KitPixel> KitTexture::GetTextureOutline(const TexturePtr& texture) {
    const Texture& t = *texture;
    std::vector<KitPixel> out;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            if (Alpha8(t, x, y) == 0) {
                continue;
            }
            bool edge = false;
            for (int dx = -1; dx <= 1 && !edge; ++dx) {
                for (int dy = -1; dy <= 1 && !edge; ++dy) {
                    // Only neighbours inside the texture count. A visible pixel at the texture's
                    // border is no edge by itself, and a fully opaque texture gives an empty list.
                    // Diagonal neighbours count too.
                    edge =
                        (dx || dy) && Inside(t, x + dx, y + dy) && Alpha8(t, x + dx, y + dy) == 0;
                }
            }
            if (edge) {
                out.push_back({x, y});
            }
        }
    }
    return out;
}

std::vector<KitPixel> KitTexture::SortOutlinePixelsByClockwise(const TexturePtr& texture) {
    std::vector<KitPixel> left = GetTextureOutline(texture);
    std::vector<KitPixel> sorted;
    if (left.empty()) {
        return sorted;
    }
    // Builds a chain by always stepping to the nearest pixel left over. It starts at the leftmost
    // outline pixel of the lowest row that has one, because GetTextureOutline lists rows from the
    // bottom. No turning direction is computed, and separate outlines are joined by a jump.
    sorted.push_back(left.front());
    left.erase(left.begin());
    while (!left.empty()) {
        KitPixel last = sorted.back();
        std::size_t best = 0;
        long long bestDistance = std::numeric_limits<long long>::max();
        // Compares with all remaining pixels on each step, so 1000 outline pixels take about
        // 500,000 comparisons.
        for (std::size_t i = 0; i < left.size(); ++i) {
            long long dx = left[i].x - last.x, dy = left[i].y - last.y;
            // The strict test leaves ties with the pixel listed first: from (0, 0), the pixel (1,
            // 0) is taken before (0, 1). Squared distances give the same order as real ones
            // without a root.
            if (dx * dx + dy * dy < bestDistance) {
                bestDistance = dx * dx + dy * dy;
                best = i;
            }
        }
        sorted.push_back(left[best]);
        left.erase(left.begin() + static_cast<long>(best));
    }
    return sorted;
}

std::vector<KitPixel> KitTexture::GetTransparentOutlinePixels(const TexturePtr& texture) {
    const Texture& t = *texture;
    std::vector<KitPixel> out;
    // Leaving out the outermost ring keeps all eight neighbours inside the texture, so no Inside
    // test is needed below. A texture less than 3 pixels wide or high gives an empty list.
    for (int x = 1; x < t.width() - 1; ++x) {
        for (int y = 1; y < t.height() - 1; ++y) {
            if (Alpha8(t, x, y) != 0) {
                continue;
            }
            bool touches = false;
            for (int dx = -1; dx <= 1 && !touches; ++dx) {
                for (int dy = -1; dy <= 1 && !touches; ++dy) {
                    touches = (dx || dy) && Alpha8(t, x + dx, y + dy) > 0;
                }
            }
            if (touches) {
                out.push_back({x, y});
            }
        }
    }
    return out;
}

bool KitTexture::IsOnOutline(const TexturePtr& texture, engine::Vec2 point) {
    const Texture& t = *texture;
    // The cast cuts off the fraction, so (3.9, 2.1) tests pixel (3, 2).
    auto x = static_cast<int>(point.x), y = static_cast<int>(point.y);
    // Points on the border ring or beyond count as outline, which also keeps the four neighbour
    // reads below within the texture.
    if (x <= 0 || y <= 0 || x >= t.width() - 1 || y >= t.height() - 1) {
        return true;
    }
    Color c = GetPixel(t, x, y);
    return !SameColor(c, GetPixel(t, x - 1, y)) || !SameColor(c, GetPixel(t, x + 1, y)) ||
           !SameColor(c, GetPixel(t, x, y - 1)) || !SameColor(c, GetPixel(t, x, y + 1));
}

bool KitTexture::SaveTexture(const Texture& texture, const std::filesystem::path& fullPath) {
    if (!texture.HasPixels() || texture.width() <= 0 || texture.height() <= 0) {
        engine::Log::Error("texture: nothing to save to " + fullPath.string());
        return false;
    }
    // WritePngFile reports failure through its text, and an empty string means the file was
    // written.
    if (std::string error =
            engine::WritePngFile(texture.Pixels(), texture.width(), texture.height(), fullPath);
        !error.empty()) {
        engine::Log::Error("texture: cannot write " + fullPath.string() + ": " + error);
        return false;
    }
    return true;
}

KitTexture::TexturePtr KitTexture::SetColorTexture(const TexturePtr& texture, Color target) {
    const Texture& t = *texture;
    TexturePtr out = Copy(t, "KitTexture recoloured");
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            Color c = GetPixel(t, x, y);
            // The target's alpha replaces the old one as well, so with an opaque target a
            // half-transparent edge pixel becomes solid. Fully transparent pixels keep their
            // bytes.
            if (Alpha8(t, x, y) != 0 && !SameColor(c, target)) {
                SetPixel(*out, x, y, target);
            }
        }
    }
    return out;
}

KitTexture::TexturePtr KitTexture::MergeTexture(const std::vector<TexturePtr>& textures) {
    // The result takes the largest width and the largest height, possibly from different textures,
    // so each input fits when its bottom-left corner is laid on (0, 0).
    int w = 0, h = 0;
    for (const auto& t : textures) {
        if (t) {
            w = std::max(w, t->width());
            h = std::max(h, t->height());
        }
    }
    if (w <= 0 || h <= 0) {
        return nullptr; // nothing to merge has no size
    }
    TexturePtr out = Blank(w, h, "KitTexture merged");
    for (const auto& t : textures) {
        if (!t) {
            continue;
        }
        for (int y = 0; y < t->height(); ++y) {
            for (int x = 0; x < t->width(); ++x) {
                Color c = GetPixel(*t, x, y);
                // Later textures replace earlier pixels without blending. An alpha byte of 25
                // (0.098) is skipped and leaves what lies below, while 26 (0.102) overwrites it,
                // alpha included.
                if (c.a > 0.1f) {
                    SetPixel(*out, x, y, c);
                }
            }
        }
    }
    return out;
}

} // namespace kit
