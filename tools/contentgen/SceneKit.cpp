/*
 * Collects what a theme paints, keeps things from standing through each other, and turns the
 * result into a background. Each standing thing goes between BeginItem and EndItem, which undoes
 * what it added if its ground is taken. Finish then drops the spots where a cat would clash with
 * something and hands the Scene over. FinishBackground runs last and skips the props whose inAtlas
 * flag is set by then.
 */
#include "SceneKit.h"

#include <algorithm>
#include <cmath>

namespace contentgen {

// Empties the list when done, so a second call paints nothing. Save and restore keep an item's
// clip and transform from leaking into the next.
void DepthList::Paint(cairo_t* cr) {
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.y != b.y ? a.y < b.y : a.order < b.order;
    });
    for (auto& item : items) {
        cairo_save(cr);
        item.fn(cr);
        cairo_restore(cr);
    }
    items.clear();
}

void DepthList::Append(DepthList other) {
    for (auto& item : other.items) {
        Add(item.y, std::move(item.fn));
    }
}

void CatBox(const Spot& spot, double& x, double& y, double& w, double& h) {
    h = spot.maxHeight;
    w = spot.kind == Spot::Peek ? h * 1.45 : h * 1.6;
    x = spot.x - w / 2;
    y = spot.y - h;
}

SceneKit::SceneKit(const SceneRequest& r) : request(r), rng(r.theme, r.seed) {
    scene.background = std::make_unique<Image>(r.width, r.height);
    scene.inAtlas = std::make_shared<std::vector<char>>();
    scene.night = r.night;
    scene.seed = r.seed;
}

void SceneKit::BeginItem() {
    recording = true;
    itemGround.reset();
    mark = {depth.Size(),     scene.depth.Size(), scene.foreground.size(),
            occluders.size(), spots.size(),       lights.size()};
}

// An item that claimed no ground is kept. On a clash the lists are cut back to the sizes noted in
// BeginItem, which works because new entries go at the end; inAtlas uses the foreground mark, as
// the two grow in step. Ids and random draws are not taken back.
bool SceneKit::EndItem() {
    recording = false;
    if (!itemGround) {
        return true;
    }
    bool free = std::none_of(scene.ground.begin(), scene.ground.end(),
                             [&](const Footprint& f) { return f.Overlaps(*itemGround); });
    if (free) {
        scene.ground.push_back(*itemGround);
        return true;
    }
    depth.Truncate(mark.depth);
    scene.depth.Truncate(mark.sceneDepth);
    scene.foreground.resize(mark.foreground);
    scene.inAtlas->resize(mark.foreground);
    occluders.resize(mark.occluders);
    spots.resize(mark.spots);
    lights.resize(mark.lights);
    return false;
}

void SceneKit::AddHider(double x, double y, double w, double h, double cover, double maxCat,
                        DrawFn fn) {
    Stand(x - w / 2, w, y);
    int id = NewId();
    // The shared id makes the prop the host of its own spot, so SpotFits does not count this box
    // against the cat behind it.
    Block(x - w / 2, y - h, w, h, y, id, true);
    // Leafy props grow above their nominal box, so the drawn area reaches higher than it.
    AddForeground(x - w / 2 - 12, y - h * 1.35 - 12, w + 24, h * 1.35 + 36, y, std::move(fn));
    double sx = x + rng.Range(-w * 0.15, w * 0.15);
    spots.push_back({{Spot::Behind, sx, y - std::min(14.0, h * 0.1), maxCat, cover, false}, id});
}

// The drawing is kept twice, for the background and for the atlas. The flag is read only when the
// background is painted, so it can still be set after the scene is built.
void SceneKit::AddForeground(double x, double y, double w, double h, double baseY, DrawFn fn) {
    size_t index = scene.foreground.size();
    scene.inAtlas->push_back(0);
    auto flags = scene.inAtlas;
    scene.depth.Add(baseY, [flags, index, fn](cairo_t* c) {
        if (!(*flags)[index]) {
            fn(c);
        }
    });
    scene.foreground.push_back({x, y, w, h, std::move(fn), baseY});
}

bool SceneKit::SpotFits(const Spot& spot, int host) const {
    double cx, cy, cw, ch;
    CatBox(spot, cx, cy, cw, ch);
    const double margin = 70;
    if (cx < margin || cy < margin || cx + cw > request.width - margin ||
        spot.y > request.height - margin) {
        return false;
    }
    for (auto& o : occluders) {
        if (o.id == host) {
            continue;
        }
        bool overlap = cx < o.x + o.w && o.x < cx + cw && cy < o.y + o.h && o.y < cy + ch;
        if (!overlap) {
            continue;
        }
        // For a cat at y = 500, a front prop with baseY under 502 or a background item with baseY
        // over 498 rejects the spot.
        if (o.foreground ? o.baseY < spot.y + 2 : o.baseY > spot.y - 2) {
            return false;
        }
    }
    return true;
}

// Moves the scene out, so call it once and last: the background pointer left behind is null, and
// Cr and Picture need it.
Scene SceneKit::Finish() {
    // The standing things of the theme come before the props, so that they keep their order.
    DepthList props = std::move(scene.depth);
    scene.depth = std::move(depth);
    scene.depth.Append(std::move(props));
    for (auto& s : spots) {
        if (SpotFits(s.spot, s.host)) {
            scene.spots.push_back(s.spot);
        }
    }
    scene.lights = lights;
    // Only the atlas copy is wrapped. The copy in the depth list stays plain, as PaintNight tints
    // it with the whole background.
    if (request.night) {
        for (auto& prop : scene.foreground) {
            DrawFn inner = prop.draw;
            double x = prop.x, y = prop.y, w = prop.w, h = prop.h;
            prop.draw = Tinted(inner, x, y, w, h);
        }
    }
    return std::move(scene);
}

void FinishBackground(Scene& scene) {
    cairo_t* cr = scene.background->Cr();
    scene.depth.Paint(cr);
    if (scene.night) {
        PaintNight(cr);
        // Warm light around every lamp, painted over the dusk so that it reads as night with
        // lamps lit rather than as a dim day.
        for (const Scene::Light& light : scene.lights) {
            cairo_pattern_t* glow =
                cairo_pattern_create_radial(light.x, light.y, 0, light.x, light.y, light.radius);
            cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.86, 0.5, 0.45);
            cairo_pattern_add_color_stop_rgba(glow, 0.5, 1, 0.8, 0.45, 0.16);
            cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.45, 0);
            cairo_set_source(cr, glow);
            cairo_arc(cr, light.x, light.y, light.radius, 0, 2 * M_PI);
            cairo_fill(cr);
            cairo_pattern_destroy(glow);
        }
    }
    // Fine grain would make the map files several times larger; the maps stay clean.
}

} // namespace contentgen
