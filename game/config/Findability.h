#pragma once

#include "game/config/LevelLayout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One picture of a level as the game draws it: RGBA8 pixels with straight alpha, top row first;
// the part of them the sprite shows (origin top-left); where that part lands in the world; and
// its draw order. `grey` pictures are drawn in the unselected grey material.
struct DrawnPicture {
    const std::uint8_t* rgba = nullptr;
    int textureWidth = 0;
    int rectX = 0, rectY = 0, rectW = 0, rectH = 0;
    engine::Bounds world;
    int sortingOrder = 0;
    bool grey = false;
};

// What the findability check looks at: the map, the props drawn in front of cats, the cats.
struct DrawnLevel {
    DrawnPicture map;
    std::vector<DrawnPicture> overlays;
    struct Cat {
        int id = 0;
        std::string name;
        DrawnPicture picture;
    };
    std::vector<Cat> cats;
};

// How findable one cat is, as a person looking at the screen would judge it.
struct CatFindability {
    int id = 0;
    std::string name;
    float visibleFraction = 0; // of its silhouette, not under props or nearer cats
    // How much its visible coat stands out from its surroundings: the mean CIE76 delta E from
    // each colour of the coat to the nearest colour around the cat.
    float contrast = 0;
    float firstFramingPixels = 0; // side of a square as large as its visible part, on screen
    float zoomedPixels = 0;       // the same at the largest zoom
    bool spottedAtFirstFraming = false;
    // Lower is harder: visibility, contrast and size against what it takes to spot a cat.
    float Ease() const;
};

// Measures every cat of a level from the alpha of its picture and of the pictures above it.
class Findability {
public:
    // Every cat shows at least this much of itself.
    static constexpr float MIN_VISIBLE_FRACTION = 0.25f;
    // A cat is spotted at the first framing, without zooming, when it shows this much of itself,
    // stands out by this much and is this large on the phone screen of `ScreenFraming`.
    static constexpr float SPOT_VISIBLE_FRACTION = 0.6f;
    static constexpr float SPOT_CONTRAST = 9;
    static constexpr float SPOT_PIXELS = 30;

    static std::vector<CatFindability> Measure(const DrawnLevel& level,
                                               const ScreenFraming& framing = {});
    // One cat only (the generator re-measures a cat after changing it).
    static CatFindability MeasureCat(const DrawnLevel& level, std::size_t cat,
                                     const ScreenFraming& framing = {});
};

// The difficulty curve of the game: the share of a level's cats spotted at the first framing.
// The guided first level and the second start at 0.8; the share falls evenly to 0.2 at the last.
class DifficultyCurve {
public:
    static constexpr float FIRST_SHARE = 0.8f;
    static constexpr float LAST_SHARE = 0.2f;
    // How far a level may be from its place on the curve.
    static constexpr float TOLERANCE = 0.2f;

    static float TargetShare(int level, int levelCount);
    // The number of cats out of `cats` that a level aims to have spotted at the first framing.
    static int TargetSpotted(int level, int levelCount, int cats);
};

} // namespace game
