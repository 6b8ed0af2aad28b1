/*
 * Judges how easy a cat is to see by walking a grid of world points over its picture and comparing
 * its visible colours with the scene around it. One `CatMeasure` holds the state for one cat: the
 * constructor picks the pictures that can matter and the grid steps, `Silhouette` fills the sample
 * counts and `coat`, `Surroundings` fills `around`, and `Result` turns them into figures, so it
 * has to run last. `MeasureCat` keeps that order and `Measure` repeats it per cat. The difficulty
 * curve at the end is separate arithmetic on level numbers.
 */
#include "game/config/Findability.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

// Samples every second map pixel inside a cat, every fourth around it: fine enough for a
// silhouette of a few thousand samples, fast enough for every level at build time.
constexpr float CAT_STEP_PIXELS = 2;
constexpr float RING_STEP_PIXELS = 4;
// How far around the cat its surroundings reach, as a share of its size on each side.
constexpr float RING_MARGIN = 0.5f;
// A pixel at least half opaque counts as drawn.
constexpr std::uint8_t OPAQUE = 128;

using Rgba = std::array<float, 4>;

// The low edges belong to the box and the high edges do not, so a box without width or height
// contains no point.
bool Contains(const engine::Bounds& b, float x, float y) {
    engine::Vec3 lo = b.Min(), hi = b.Max();
    return x >= lo.x && x < hi.x && y >= lo.y && y < hi.y;
}

// Boxes that merely touch do not overlap, and depth is ignored.
bool Overlap(const engine::Bounds& a, const engine::Bounds& b) {
    engine::Vec3 alo = a.Min(), ahi = a.Max(), blo = b.Min(), bhi = b.Max();
    return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
}

// The picture's pixel at a world point (nearest), or none outside it.
const std::uint8_t* PixelAt(const DrawnPicture& p, float x, float y) {
    // The `Contains` test also protects the divisions below, since a point can only be inside a
    // box with a positive size.
    if (!p.rgba || !Contains(p.world, x, y)) {
        return nullptr;
    }
    engine::Vec3 lo = p.world.Min(), size = p.world.Size();
    int u = static_cast<int>((x - lo.x) / size.x * static_cast<float>(p.rectW));
    // World y grows upwards while rows run from the top, so the row is measured down from the top
    // edge: in a box from y 0 to 2 with 100 rows, y 1.5 gives row 25.
    int v = static_cast<int>((lo.y + size.y - y) / size.y * static_cast<float>(p.rectH));
    // A point exactly on the bottom edge gives `rectH`, one row too many, so it is clamped. The
    // rect must be at least 1 x 1 here, as `std::clamp` needs an ordered range.
    u = std::clamp(u, 0, p.rectW - 1);
    v = std::clamp(v, 0, p.rectH - 1);
    // Rows are as long as the whole texture, not the rect. With a rect at (10, 20) in a texture
    // 100 wide, u 3 and v 2 give (22 * 100 + 13) * 4 = 8852.
    std::size_t index = (static_cast<std::size_t>(p.rectY + v) * p.textureWidth + p.rectX + u) * 4;
    return p.rgba + index;
}

// Grey is a weighted brightness of the stored sRGB values, and alpha passes through unchanged.
Rgba ColourOf(const DrawnPicture& p, const std::uint8_t* px) {
    float r = px[0], g = px[1], b = px[2];
    if (p.grey) {
        r = g = b = 0.299f * r + 0.587f * g + 0.114f * b;
    }
    return {r / 255, g / 255, b / 255, px[3] / 255.0f};
}

using Lab = std::array<float, 3>;

// Converts to CIE L*a*b*, where straight-line distance is the delta E used for contrast. The alpha
// in `srgb` is ignored.
Lab LabOf(const Rgba& srgb) {
    // sRGB to linear light, by table: the check converts a few million samples.
    static const std::array<float, 256> linear = [] {
        std::array<float, 256> t{};
        for (std::size_t i = 0; i < t.size(); ++i) {
            float c = static_cast<float>(i) / 255;
            t[i] = c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
        }
        return t;
    }();
    // Blended colours fall between byte values and snap to the nearest table entry, so `c` must
    // lie in 0..1.
    auto lin = [&](float c) { return linear[static_cast<std::size_t>(std::lround(c * 255))]; };
    float r = lin(srgb[0]), g = lin(srgb[1]), b = lin(srgb[2]);
    // Linear sRGB to XYZ, relative to the D65 white.
    float x = (0.4124f * r + 0.3576f * g + 0.1805f * b) / 0.95047f;
    float y = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    float z = (0.0193f * r + 0.1192f * g + 0.9505f * b) / 1.08883f;
    // The straight piece near zero replaces the cube root for dark values. Black gives f = 16 /
    // 116 and so lightness 0; white gives f = 1 and lightness 100.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Every `step`-th sample, at most `most` of them.
std::vector<Lab> Thinned(const std::vector<Lab>& samples, std::size_t most) {
    // Rounds the step up so the limit holds: 1500 samples with `most` 600 give step 3 and 500
    // samples. Empty input gives step 1 and an empty result.
    std::size_t step = std::max<std::size_t>(1, (samples.size() + most - 1) / most);
    std::vector<Lab> out;
    for (std::size_t i = 0; i < samples.size(); i += step) {
        out.push_back(samples[i]);
    }
    return out;
}

// How far, on average, the coat's colours lie from the nearest colour around the cat. A coat
// whose colours all occur around it blends in (a grey cat on grey paving, a black cat by bin
// bags, a ginger cat in autumn leaves); a coat with colours found nowhere near stands out.
float Camouflage(const std::vector<Lab>& coat, const std::vector<Lab>& around) {
    // Thinning bounds the nested loops to 600 x 256 comparisons, however large the cat is on the
    // map.
    std::vector<Lab> palette = Thinned(around, 256), colours = Thinned(coat, 600);
    float sum = 0;
    for (const Lab& c : colours) {
        float nearest = 1e9f;
        for (const Lab& p : palette) {
            float d = (c[0] - p[0]) * (c[0] - p[0]) + (c[1] - p[1]) * (c[1] - p[1]) +
                      (c[2] - p[2]) * (c[2] - p[2]);
            // Squared distances are enough to find the nearest colour, so the root is taken once
            // per coat colour. An empty palette would leave the huge start value in place, which
            // is why `Result` asks for both sample sets to be filled.
            nearest = std::min(nearest, d);
        }
        sum += std::sqrt(nearest);
    }
    return sum / static_cast<float>(std::max<std::size_t>(colours.size(), 1));
}

// Keeps references and pointers into the `DrawnLevel`, which must outlive this object and keep its
// vectors unchanged meanwhile. The sampling methods add to their totals, so run each once per
// object.
class CatMeasure {
public:
    CatMeasure(const DrawnLevel& level, std::size_t index) : level(level), cat(level.cats[index]) {
        engine::Vec3 size = cat.picture.world.Size();
        ring = cat.picture.world;
        // Extents are half sizes, so a margin of 0.5 doubles the box: a cat 2 units wide has
        // extent 1, gets 1 more, and its ring is 4 units wide.
        ring.extents = {ring.extents.x + size.x * RING_MARGIN,
                        ring.extents.y + size.y * RING_MARGIN, 0};
        for (const DrawnPicture& p : level.overlays) {
            // Tested against the ring rather than the cat's box, because these props both cover
            // the cat and colour its surroundings.
            if (p.sortingOrder > cat.picture.sortingOrder && Overlap(p.world, ring)) {
                above.push_back(&p);
            }
        }
        // Nearer cats count as cover but are not painted into the surroundings, so the cat's own
        // box is enough here. Equal sorting orders do not cover each other.
        for (const DrawnLevel::Cat& other : level.cats) {
            if (&other != &cat && other.picture.sortingOrder > cat.picture.sortingOrder &&
                Overlap(other.picture.world, cat.picture.world)) {
                nearerCats.push_back(&other.picture);
            }
        }
        // Back to front, the order in which `Surroundings` has to blend them.
        std::sort(above.begin(), above.end(),
                  [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
        // Turns the pixel steps into world units: a map 2000 pixels and 20 units wide has 100
        // pixels per unit, giving steps of 0.02 and 0.04.
        float mapPixelsPerUnit =
            static_cast<float>(level.map.rectW) / std::max(level.map.world.Size().x, 1e-6f);
        step = CAT_STEP_PIXELS / mapPixelsPerUnit;
        ringStep = RING_STEP_PIXELS / mapPixelsPerUnit;
    }

    void Silhouette() {
        engine::Vec3 lo = cat.picture.world.Min(), hi = cat.picture.world.Max();
        // Starting half a step in puts each sample in the middle of its grid cell.
        for (float y = lo.y + step / 2; y < hi.y; y += step) {
            for (float x = lo.x + step / 2; x < hi.x; x += step) {
                const std::uint8_t* px = PixelAt(cat.picture, x, y);
                if (!px || px[3] < OPAQUE) {
                    continue;
                }
                ++drawn;
                // Hidden samples count towards the silhouette but add no colour, so contrast
                // depends on the visible coat alone.
                if (!Covered(x, y)) {
                    ++visible;
                    coat.push_back(LabOf(ColourOf(cat.picture, px)));
                }
            }
        }
    }

    void Surroundings() {
        engine::Vec3 lo = ring.Min(), hi = ring.Max();
        for (float y = lo.y + ringStep / 2; y < hi.y; y += ringStep) {
            for (float x = lo.x + ringStep / 2; x < hi.x; x += ringStep) {
                const std::uint8_t* own = PixelAt(cat.picture, x, y);
                // The cat's own opaque pixels are no surroundings, even where a prop covers them.
                if (own && own[3] >= OPAQUE) {
                    continue;
                }
                // The ring may reach past the map's edge; points there have no background colour
                // and are dropped.
                const std::uint8_t* base = PixelAt(level.map, x, y);
                if (!base) {
                    continue;
                }
                Rgba c = ColourOf(level.map, base);
                // Paints the props over the map colour with straight alpha: 0.2 under 0.6 at alpha
                // 0.25 becomes 0.2 * 0.75 + 0.6 * 0.25 = 0.3.
                for (const DrawnPicture* p : above) {
                    if (const std::uint8_t* px = PixelAt(*p, x, y)) {
                        Rgba top = ColourOf(*p, px);
                        for (std::size_t i = 0; i < 3; ++i) {
                            c[i] = c[i] * (1 - top[3]) + top[i] * top[3];
                        }
                    }
                }
                around.push_back(LabOf(c));
            }
        }
    }

    CatFindability Result(const ScreenFraming& framing) const {
        CatFindability out;
        out.id = cat.id;
        out.name = cat.name;
        out.visibleFraction = drawn > 0 ? static_cast<float>(visible) / drawn : 0;
        // A wholly hidden cat, or one without surroundings on the map, keeps contrast 0 and so
        // cannot count as spotted.
        if (!coat.empty() && !around.empty()) {
            out.contrast = Camouflage(coat, around);
        }
        // Each visible sample stands for a square of `step` by `step`, so 2500 samples at step
        // 0.02 equal a square 50 * 0.02 = 1 unit wide.
        float side = std::sqrt(static_cast<float>(visible)) * step;
        float mapHeight = level.map.world.Size().y;
        // The screen is twice `FramedSize` units high. With the default framing, a map 16.5 units
        // high has framed size 10, so 1 unit is 96 pixels here and 480 at zoom ratio 5.
        out.firstFramingPixels = side * framing.screenHeight / (2 * framing.FramedSize(mapHeight));
        out.zoomedPixels = side * framing.PixelsPerUnitZoomedIn(mapHeight);
        out.spottedAtFirstFraming = out.visibleFraction >= Findability::SPOT_VISIBLE_FRACTION &&
                                    out.contrast >= Findability::SPOT_CONTRAST &&
                                    out.firstFramingPixels >= Findability::SPOT_PIXELS;
        return out;
    }

private:
    // A prop or nearer cat hides the point only where its own pixel is at least half opaque, so
    // gaps in its picture leave the cat visible.
    bool Covered(float x, float y) const {
        for (const DrawnPicture* p : above) {
            const std::uint8_t* px = PixelAt(*p, x, y);
            if (px && px[3] >= OPAQUE) {
                return true;
            }
        }
        for (const DrawnPicture* p : nearerCats) {
            const std::uint8_t* px = PixelAt(*p, x, y);
            if (px && px[3] >= OPAQUE) {
                return true;
            }
        }
        return false;
    }

    const DrawnLevel& level;
    const DrawnLevel::Cat& cat;
    engine::Bounds ring;
    std::vector<const DrawnPicture*> above;
    std::vector<const DrawnPicture*> nearerCats;
    float step = 0.02f, ringStep = 0.04f;
    int drawn = 0, visible = 0;
    std::vector<Lab> coat, around;
};

} // namespace

// The caps keep one strong figure from making up for the others without limit. A fully visible cat
// (1 / 0.6, capped to 1.5) with contrast 18 (2) and 15 pixels (0.5) scores 1.5, yet is not
// spotted, as that needs all three thresholds.
float CatFindability::Ease() const {
    return std::min(visibleFraction / Findability::SPOT_VISIBLE_FRACTION, 1.5f) *
           std::min(contrast / Findability::SPOT_CONTRAST, 2.0f) *
           std::min(firstFramingPixels / Findability::SPOT_PIXELS, 2.0f);
}

CatFindability Findability::MeasureCat(const DrawnLevel& level, std::size_t cat,
                                       const ScreenFraming& framing) {
    CatMeasure measure(level, cat);
    measure.Silhouette();
    measure.Surroundings();
    return measure.Result(framing);
}

// Results keep the order of `level.cats`.
std::vector<CatFindability> Findability::Measure(const DrawnLevel& level,
                                                 const ScreenFraming& framing) {
    std::vector<CatFindability> out;
    for (std::size_t i = 0; i < level.cats.size(); ++i) {
        out.push_back(MeasureCat(level, i, framing));
    }
    return out;
}

float DifficultyCurve::TargetShare(int level, int levelCount) {
    // Also keeps the division below from having a zero divisor.
    if (level <= 2 || levelCount <= 2) {
        return FIRST_SHARE;
    }
    // For level 7 of 12, t is 5 / 10 and the share 0.8 - 0.6 * 0.5 = 0.5. Levels past the last are
    // held at the last share.
    float t = static_cast<float>(std::min(level, levelCount) - 2) / (levelCount - 2);
    return FIRST_SHARE + (LAST_SHARE - FIRST_SHARE) * t;
}

int DifficultyCurve::TargetSpotted(int level, int levelCount, int cats) {
    // Rounds to the nearest whole cat: 8 cats at share 0.8 make 6.4, so 6.
    return static_cast<int>(std::lround(TargetShare(level, levelCount) * cats));
}

} // namespace game
