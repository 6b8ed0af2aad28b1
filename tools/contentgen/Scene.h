#pragma once

#include "Color.h"
#include "Image.h"
#include "Rng.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace contentgen {

using DrawFn = std::function<void(cairo_t*)>;

// Where a cat can go. (x, y) is the bottom centre of the cat in map pixels (y down); for a
// peeking cat it is the edge it peeks over.
struct Spot {
    enum Kind { Open, Behind, Shadow, Peek, Top };
    Kind kind;
    double x, y;
    double maxHeight; // tallest cat in pixels that still looks right here
    double cover = 0; // pixels of the cat's bottom hidden by the prop in front (Behind)
    bool dark = false;
};

// A prop drawn in front of the cats; it goes into the level's foreground atlas.
struct ForegroundProp {
    double x, y, w, h;  // bounding box in map pixels
    DrawFn draw;        // draws in map pixel coordinates
    double baseY = 1e9; // where it stands: it goes in front only of cats standing behind that
};

// Collects drawing calls sorted by depth (the y of their base), then paints them in order.
class DepthList {
public:
    void Add(double baseY, DrawFn fn) {
        items.push_back({baseY, int(items.size()), std::move(fn)});
    }
    void Paint(cairo_t* cr);
    void Append(DepthList other);
    size_t Size() const { return items.size(); }
    // Drops what was added after the first `size` items.
    void Truncate(size_t size) { items.resize(std::min(size, items.size())); }

private:
    struct Item {
        double y;
        int order;
        DrawFn fn;
    };
    std::vector<Item> items;
};

// The ground a standing thing takes (map pixels): two things whose ground overlaps would stand
// through each other.
struct Footprint {
    double x0, x1, y0, y1;
    bool Overlaps(const Footprint& o) const {
        return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    // The ground of a thing `w` wide whose base is at `baseY`: a band as deep as a third of its
    // width, within limits.
    static Footprint Of(double x0, double w, double baseY) {
        double depth = std::clamp(w * 0.35, 24.0, 110.0);
        return {x0, x0 + w, baseY - depth, baseY + 6};
    }
};

// What a theme produces: the background with its flat parts painted, the standing things still
// to paint in depth order, the props that may go in front of cats, and the cat spots. Props
// that hide no cat are painted into the background instead (see FinishBackground).
struct Scene {
    std::unique_ptr<Image> background;
    DepthList depth;
    std::vector<ForegroundProp> foreground;
    std::shared_ptr<std::vector<char>> inAtlas;
    std::vector<Spot> spots;
    std::vector<Footprint> ground; // taken by the standing things
    // Lamps that glow at dusk: the centre of the light, in map pixels, and its reach.
    struct Light {
        double x, y, radius;
    };
    std::vector<Light> lights;
    bool night = false;
    uint64_t seed = 0;
};

// Dusk on legendary levels: a deep blue laid over the map and over every front prop alike, dark
// enough to read as night (lamps and windows are drawn lit underneath).
inline void PaintNight(cairo_t* cr) {
    cairo_set_source_rgba(cr, 0.1, 0.09, 0.32, 0.36);
    cairo_paint(cr);
}

// Paints the standing things (skipping props that went to the atlas), the dusk tint and grain.
void FinishBackground(Scene& scene);

struct SceneRequest {
    std::string theme;
    int width, height;
    uint64_t seed;
    int variant; // picks the palette
    bool night;  // legendary levels are set at dusk
};

Scene BuildScene(const SceneRequest& request);

// A low prop of the theme that can stand in front of a cat's lower half; (x, y) is its bottom
// centre, w and h its size in map pixels. `ground` is the colour around it, so that grass and
// stones take the tone of the place.
DrawFn CoverProp(const std::string& theme, double x, double y, double w, double h,
                 const Rgb& ground, uint64_t seed);
// Wraps a prop so that it gets the dusk tint of legendary levels within its box.
DrawFn Tinted(DrawFn inner, double x, double y, double w, double h);
const std::vector<std::string>& Themes();

// Themes, each in its own file.
Scene BuildOutdoor(const SceneRequest& request);
Scene BuildIndoor(const SceneRequest& request);

} // namespace contentgen
