#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace game {

// Which part of which picture a sprite shows and how it is drawn; the findability check reads
// the pixels through it. An empty rect is the whole picture.
struct PictureRef {
    std::string texture;
    int rectX = 0, rectY = 0, rectW = 0, rectH = 0;
    int sortingOrder = 0;
    bool grey = false;
};

// Where a level's map and cats are, in world units, as the rules of a level see it. Built from a
// template file by the validator and from a created level by the game, so both judge the same.
struct CatLayout {
    std::string name; // the object's name, to point the author at the cat
    int id = 0;
    engine::Bounds sprite; // the cat picture's world bounds
    engine::Bounds hitBox; // the box hit area in world units
    PictureRef picture;
};

// A picture of the level other than the map and the cats: the props drawn in front of cats.
struct OverlayLayout {
    engine::Bounds sprite;
    PictureRef picture;
};

struct LevelLayout {
    engine::Bounds map; // the map picture's world bounds
    PictureRef mapPicture;
    std::vector<OverlayLayout> overlays;
    std::vector<CatLayout> cats;
};

// The world axis-aligned box around a box given in local units.
engine::Bounds WorldBox(const engine::Affine2D& localToWorld, const engine::Bounds& local);

// The screen a level must stay playable on: a 1080 x 1920 phone with the gameplay screen's bars
// (top 0.2 and bottom 0.15 of the half height), zoomed in to the largest zoom (the framed camera
// size divided by the zoom ratio 5), where every hit area must be at least a finger wide.
struct ScreenFraming {
    float screenWidth = 1080;
    float screenHeight = 1920;
    float topHeight = 0.2f;
    float botHeight = 0.15f;
    float zoomRatio = 5;
    float minFingerPixels = 48;

    // The camera size that frames a map `mapHeight` units high between the bars.
    float FramedSize(float mapHeight) const { return mapHeight / (2 - topHeight - botHeight); }
    // Screen pixels per world unit at the largest zoom of that map.
    float PixelsPerUnitZoomedIn(float mapHeight) const {
        return screenHeight / (2 * FramedSize(mapHeight) / zoomRatio);
    }
};

} // namespace game
