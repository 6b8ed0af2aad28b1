/*
 * Tests a level's layout against the rules that keep it playable and describes what is broken in
 * messages naming the cat. `Check` first makes sure the map has a size, then runs four independent
 * checks that append to one list, so an author sees several problems at once. It works on boxes
 * and ids alone and reads no pictures.
 */
#include "game/config/LevelRules.h"

#include <cstdio>
#include <map>

namespace game {
namespace {

// Slack for float rounding of positions written to and read from JSON.
constexpr float EPSILON = 1e-3f;

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}

// Shared edges count as inside, and so does an overhang of up to `EPSILON`.
bool Inside(const engine::Bounds& inner, const engine::Bounds& outer) {
    engine::Vec3 lo = inner.Min() - outer.Min();
    engine::Vec3 hi = outer.Max() - inner.Max();
    return lo.x >= -EPSILON && lo.y >= -EPSILON && hi.x >= -EPSILON && hi.y >= -EPSILON;
}

void CheckIds(const LevelLayout& layout, AssetProblems& out) {
    std::map<int, std::size_t> seen;
    for (std::size_t i = 0; i < layout.cats.size(); ++i) {
        const CatLayout& cat = layout.cats[i];
        // `emplace` keeps the first cat with an id, so later repeats are reported against that
        // one. Ids 1, 1, 3 give a single problem, the repeat; ids 1, 3, 2 give two, for positions
        // 2 and 3.
        auto [it, fresh] = seen.emplace(cat.id, i);
        if (!fresh) {
            out.push_back(
                {LevelRules::CatName(cat), "repeated id " + std::to_string(cat.id) + " (also " +
                                               LevelRules::CatName(layout.cats[it->second]) + ")"});
        } else if (cat.id != static_cast<int>(i) + 1) {
            out.push_back({LevelRules::CatName(cat), "id out of order: the cat at position " +
                                                         std::to_string(i + 1) + " must have id " +
                                                         std::to_string(i + 1)});
        }
    }
}

void CheckFingerSize(const LevelLayout& layout, const ScreenFraming& framing, AssetProblems& out) {
    // Depends on the map's height alone. With the default framing, 16.5 units give 480 pixels per
    // unit, so 48 pixels are 0.1 units.
    float pixelsPerUnit = framing.PixelsPerUnitZoomedIn(layout.map.Size().y);
    for (const CatLayout& cat : layout.cats) {
        engine::Vec3 size = cat.hitBox.Size();
        // The shorter side decides, so a long but thin hit area still fails.
        float smallest = std::min(size.x, size.y) * pixelsPerUnit;
        if (smallest + EPSILON < framing.minFingerPixels) {
            out.push_back({LevelRules::CatName(cat), "hit area " + Number(size.x * pixelsPerUnit) +
                                                         " x " + Number(size.y * pixelsPerUnit) +
                                                         " px at the largest zoom is under " +
                                                         Number(framing.minFingerPixels) + " px"});
        }
    }
}

void CheckCovered(const LevelLayout& layout, AssetProblems& out) {
    for (const CatLayout& cat : layout.cats) {
        for (const CatLayout& other : layout.cats) {
            // A box lies inside itself, hence the address test. Two cats with equal boxes are both
            // reported, while a box covered only by several others together is not.
            if (&cat != &other && Inside(cat.hitBox, other.hitBox)) {
                out.push_back({LevelRules::CatName(cat),
                               "hit area wholly covered by " + LevelRules::CatName(other)});
                // One covering cat is enough, so a cat is reported at most once here.
                break;
            }
        }
    }
}

void CheckInsideMap(const LevelLayout& layout, AssetProblems& out) {
    for (const CatLayout& cat : layout.cats) {
        // Tests the whole picture rather than its centre, so a cat that sticks out partly is
        // reported too.
        if (!Inside(cat.sprite, layout.map)) {
            engine::Vec3 p = cat.sprite.center;
            out.push_back({LevelRules::CatName(cat), "lies outside the map (centre " + Number(p.x) +
                                                         ", " + Number(p.y) + ")"});
        }
    }
}

} // namespace

std::string LevelRules::CatName(const CatLayout& cat) {
    return "cat " + std::to_string(cat.id) + " (\"" + cat.name + "\")";
}

AssetProblems LevelRules::Check(const LevelLayout& layout, const ScreenFraming& framing) {
    AssetProblems out;
    // Returns at once, because the pixel scale in `CheckFingerSize` divides by a size derived from
    // the map's height.
    if (layout.map.Size().y <= 0 || layout.map.Size().x <= 0) {
        out.push_back({"map", "the map picture has no size"});
        return out;
    }
    if (layout.cats.empty()) {
        out.push_back({"cats", "the level has no cats"});
    }
    CheckIds(layout, out);
    CheckFingerSize(layout, framing, out);
    CheckCovered(layout, out);
    CheckInsideMap(layout, out);
    return out;
}

} // namespace game
