/*
 * Turns a level plan into a map picture, an atlas of foreground props and a JSON template that
 * places cats and props in world units. BuildLevel tries one seed after another; each attempt
 * builds a scene, places cats on its spots, adds covers, replaces cats that props hide, marks the
 * atlas props, finishes the background and then tunes coats, covers and sizes towards the
 * difficulty curve. The steps share one scene, one cat list and one random generator by reference,
 * so their order affects the result. An attempt writes its files after all its checks have passed.
 */
#include "LevelBuilder.h"

#include "engine/render/StripPng.h"

#include "CatPainter.h"
#include "Scene.h"
#include "SceneKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "game/config/Findability.h"

namespace contentgen {

namespace {

using Json = nlohmann::ordered_json;

// Converts map pixels to world units: a map 2400 pixels wide spans 24 units.
constexpr double PIXELS_PER_UNIT = 100;
constexpr double SPRITE_PAD = 6;    // transparent border of each cat sprite, design pixels
constexpr double MIN_CAT_GAP = 210; // centre to centre, map pixels
constexpr int ATLAS_WIDTH = 2048;

// A cat on the map. The sizes and the centre are derived from the pose, k and spotY, so a change
// of k must recompute w, h and cy together, as Tuner::Resize does. The sprite size includes the
// transparent border.
struct PlacedCat {
    Pose pose;
    std::string coat;
    bool faceLeft = false;
    double k = 1;          // design pixels -> map pixels
    double cx = 0, cy = 0; // sprite centre on the map
    double w = 0, h = 0;   // sprite size on the map
    // The ground line the cat rests on, in map pixels. It ranks cats and props by depth: a larger
    // value is nearer and is drawn later.
    double spotY = 0;
    Spot::Kind kind = Spot::Open;
    bool guided = false;
    int cover = -1; // the low prop put in front of this cat (index in the scene's foreground)
};

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

// Takes one random number on every call, even for a peeking cat whose pose is fixed. The limits
// below are cumulative: on an open spot 35% sit, 20% lie, 20% curl up and the remaining 25%
// stretch.
Pose PickPose(Spot::Kind kind, Rng& rng) {
    double r = rng.Unit();
    switch (kind) {
    case Spot::Peek:
        return Pose::Peek;
    case Spot::Shadow:
        return r < 0.5 ? Pose::Curl : r < 0.8 ? Pose::Lie : Pose::Sit;
    case Spot::Behind:
        return r < 0.55 ? Pose::Sit : r < 0.8 ? Pose::Peek : r < 0.9 ? Pose::Stretch : Pose::Curl;
    case Spot::Top:
        return r < 0.4 ? Pose::Lie : r < 0.7 ? Pose::Curl : Pose::Sit;
    case Spot::Open:
        break;
    }
    return r < 0.35 ? Pose::Sit : r < 0.55 ? Pose::Lie : r < 0.75 ? Pose::Curl : Pose::Stretch;
}

// Chooses a coat by its colour distance from the surroundings `local`: near for a camouflaged cat,
// far for the others, and farther still for a guided one.
std::string PickCoat(const Rgb& local, bool camo, bool guided, const std::vector<std::string>& used,
                     Rng& rng) {
    const auto& coats = CatPainter::Coats();
    std::vector<const Coat*> candidates;
    for (auto& c : coats) {
        // These two coats are kept for the cats that TryPlace is asked to make black.
        if (c.isBlack || c.name == "tuxedo") {
            continue;
        }
        candidates.push_back(&c);
    }
    if (camo) {
        std::sort(candidates.begin(), candidates.end(), [&](auto* a, auto* b) {
            return a->base.Distance(local) < b->base.Distance(local);
        });
        // Draws from the nearest end of the sorted list. This branch returns before the check for
        // used coats, so camouflaged cats may share a coat.
        return candidates[size_t(rng.Int(0, 1))]->name;
    }
    std::vector<const Coat*> contrast;
    for (auto* c : candidates) {
        if (c->base.Distance(local) > (guided ? 0.7 : 0.35)) {
            contrast.push_back(c);
        }
    }
    // On a background that no coat contrasts with enough, every candidate is allowed again, so the
    // final pick has something to choose from.
    if (contrast.empty()) {
        contrast = candidates;
    }
    // Prefer a coat this level has not used yet, so that no two cats look alike.
    std::vector<const Coat*> fresh;
    for (auto* c : contrast) {
        if (std::find(used.begin(), used.end(), c->name) == used.end()) {
            fresh.push_back(c);
        }
    }
    // Once all the contrasting coats are in use, repeats are accepted.
    return rng.Pick(fresh.empty() ? contrast : fresh)->name;
}

// Collects the cats accepted so far and tests each new one against them. Later steps reorder,
// erase and edit the public list directly.
class CatPlacer {
public:
    CatPlacer(const LevelPlan& plan, Scene& scene, Rng& rng) : plan(plan), scene(scene), rng(rng) {}

    // Adds a cat at the spot, or returns false and leaves the list as it was. A refusal has still
    // used random numbers, so adding or dropping a try changes what follows for the same seed.
    bool TryPlace(const Spot& spot, bool black, bool camo, bool guided) {
        Pose pose = black ? (spot.kind == Spot::Peek ? Pose::Peek : PickPose(spot.kind, rng))
                          : PickPose(spot.kind, rng);
        const PoseInfo& info = CatPainter::InfoOf(pose);
        double sit = rng.Range(plan.catMinPx, plan.catMaxPx) * (guided ? 1.15 : 1.0);
        // k scales design pixels to map pixels: a drawn size of 180 gives k = 0.75.
        double k = sit / 240.0;
        if (spot.kind == Spot::Behind) {
            double visible = plan.visibleShare * rng.Range(0.85, 1.15);
            // Solves for the scale at which the part above the cover is the wanted share. With a
            // cover of 60, a visible share of 0.6 and a pose 200 high, k is 60 / 0.4 / 200 = 0.75:
            // the cat is 150 high and 90 of that shows.
            k = spot.cover / (1 - visible) / info.height;
            k = std::min(k, plan.catMaxPx * 1.15 / 240.0);
        }
        // The spot's own height limit comes last and may shrink the cat below the size drawn
        // above.
        k = std::min(k, spot.maxHeight / info.height);
        // A smaller cat is refused. Tuner::Harden keeps to the same lower limit when it shrinks
        // cats, so change both together.
        if (k < 0.42) {
            return false;
        }
        // The limits above may have shrunk the cat while its cover kept its height, so the share
        // is checked again. A cat 100 high behind a cover of 80 shows 0.2 of itself and is
        // refused.
        if (spot.kind == Spot::Behind &&
            (info.height * k - spot.cover) / (info.height * k) < 0.28) {
            return false;
        }
        PlacedCat cat;
        cat.pose = pose;
        cat.k = k;
        cat.w = (info.width + 2 * SPRITE_PAD) * k;
        cat.h = (info.height + 2 * SPRITE_PAD) * k;
        cat.cx = spot.x;
        // Puts the figure on the ground line, not its transparent border. With k = 1 and a pose
        // 200 high the sprite is 212 high, its centre lies 100 above spot.y and its lower edge 6
        // below.
        cat.cy = spot.y + SPRITE_PAD * k - cat.h / 2;
        cat.spotY = spot.y;
        cat.kind = spot.kind;
        cat.faceLeft = rng.Chance(0.5);
        cat.guided = guided;
        // The whole sprite, border included, must keep this many pixels from every edge of the
        // map.
        const double margin = 60;
        if (cat.cx - cat.w / 2 < margin || cat.cx + cat.w / 2 > plan.width - margin ||
            cat.cy - cat.h / 2 < margin || cat.cy + cat.h / 2 > plan.height - margin) {
            return false;
        }
        // Two cats need boxes that are apart on at least one axis and centres that are far enough
        // from each other. Relaxed, the boxes may overlap by up to 20 pixels and the least
        // distance drops from 210 to 168.
        for (auto& other : cats) {
            double dx = other.cx - cat.cx, dy = other.cy - cat.cy;
            double pad = relaxed ? -20 : 10;
            bool apart = std::abs(dx) > (other.w + cat.w) / 2 + pad ||
                         std::abs(dy) > (other.h + cat.h) / 2 + pad;
            if (!apart || std::hypot(dx, dy) < MIN_CAT_GAP * (relaxed ? 0.8 : 1.0)) {
                return false;
            }
        }
        // Samples a strip twice as wide as the sprite, so the colour covers what lies on both
        // sides of the cat as well as behind it.
        Rgb local = scene.background->Average(int(cat.cx - cat.w), int(cat.cy - cat.h / 2),
                                              int(cat.w * 2), int(cat.h));
        cat.coat = black ? (rng.Chance(0.85) ? "black" : "tuxedo")
                         : PickCoat(local, camo, guided, Used(), rng);
        cats.push_back(cat);
        return true;
    }

    std::vector<PlacedCat> cats;
    // A crowded map lets cats sit a little closer (their sprites may touch).
    bool relaxed = false;

private:
    std::vector<std::string> Used() const {
        std::vector<std::string> names;
        for (auto& c : cats) {
            names.push_back(c.coat);
        }
        return names;
    }

    const LevelPlan& plan;
    Scene& scene;
    Rng& rng;
};

// Fisher-Yates from the back. The order depends on `rng` alone, while the result of std::shuffle
// may differ between standard libraries. Lists of no or one item are left as they are and take no
// random number.
template <class T> void Shuffle(std::vector<T>& items, Rng& rng) {
    for (size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[size_t(rng.Next() % i)]);
    }
}

// Fills the level in passes: guided cats, black cats in shadow, hidden spots up to their share,
// open spots, then whatever is left. Fewer cats than planned is possible, and TryBuildLevel checks
// for it.
void PlaceCats(const LevelPlan& plan, Scene& scene, CatPlacer& placer, Rng& rng) {
    std::vector<Spot> hidden, open, dark;
    for (auto& s : scene.spots) {
        if (s.kind == Spot::Open || s.kind == Spot::Top) {
            open.push_back(s);
        } else {
            hidden.push_back(s);
            // A shadow spot is in both lists. A second try at a taken spot fails in TryPlace,
            // because the new cat would overlap the one already there.
            if (s.kind == Spot::Shadow) {
                dark.push_back(s);
            }
        }
    }
    Shuffle(hidden, rng);
    Shuffle(open, rng);
    Shuffle(dark, rng);
    if (plan.guided) {
        // The tutorial points at two cats: they sit in the open near the middle of the map.
        std::vector<Spot> middle = open;
        std::sort(middle.begin(), middle.end(), [&](const Spot& a, const Spot& b) {
            auto d = [&](const Spot& s) {
                // Distance from a point at half the width and 45% of the height, which is (1200,
                // 1440) on a 2400 x 3200 map. Vertical distance counts for less, so the area
                // preferred is taller than it is wide.
                return std::hypot(s.x - plan.width / 2.0, (s.y - plan.height * 0.45) * 0.8);
            };
            return d(a) < d(b);
        });
        int placed = 0;
        for (auto& s : middle) {
            // `open` also holds Top spots, which are passed over here. If fewer than two cats fit,
            // the loop simply ends and TryBuildLevel rejects the attempt later.
            if (placed < 2 && s.kind == Spot::Open && placer.TryPlace(s, false, false, true)) {
                ++placed;
            }
        }
    }
    int want = plan.catCount;
    int hiddenWant = int(std::lround(plan.hiddenShare * want));
    int blacks = 0;
    // Black cats get the first choice of the shadows, before the hidden pass can use them up.
    for (auto& s : dark) {
        if (blacks < plan.blackCount && placer.TryPlace(s, true, false, false)) {
            ++blacks;
        }
    }
    // `limit` is the total number of cats in the level, not the number this call may add.
    auto fill = [&](std::vector<Spot>& list, int limit) {
        for (auto& s : list) {
            if (int(placer.cats.size()) >= limit) {
                return;
            }
            // Black cats that found no shadow are offered the other spots, except those in the
            // open.
            bool black = blacks < plan.blackCount && s.kind != Spot::Open;
            if (placer.TryPlace(s, black, rng.Chance(plan.camoShare), false)) {
                blacks += black ? 1 : 0;
            }
        }
    };
    // The black cats placed in shadow already count as hidden. With 20 cats wanted, 15 of them
    // hidden, and 2 black ones placed, the limit is 2 + 15 - 2 = 15, so this pass adds up to 13.
    fill(hidden, std::min(want, int(placer.cats.size()) + hiddenWant - blacks));
    fill(open, want);
    // Makes up for a lack of open spots, even beyond the planned hidden share.
    fill(hidden, want);
    // The flag stays set, so the replacements that KeepCatsVisible places later use the closer
    // spacing too.
    placer.relaxed = true;
    fill(open, want);
    fill(hidden, want);
}

// Numbers the cats: top of the map first, the guided level's two cats as 9 and 4.
void OrderCats(const LevelPlan& plan, std::vector<PlacedCat>& cats) {
    std::stable_sort(cats.begin(), cats.end(), [](auto& a, auto& b) {
        return a.guided != b.guided ? a.guided : a.spotY < b.spotY;
    });
    if (plan.guided) {
        // The first two are the guided cats; they take ids 9 and 4.
        PlacedCat first = cats[0], second = cats[1];
        cats.erase(cats.begin(), cats.begin() + 2);
        // An id is the index plus one, so index 3 is id 4 and index 8 is id 9. The lower index
        // goes in first, since inserting it later would push the other cat to id 10. The list
        // needs at least nine cats in all.
        cats.insert(cats.begin() + 3, second);
        cats.insert(cats.begin() + 8, first);
    }
}

// Shared area of a box given by its top-left corner and a cat given by its centre. Boxes that
// merely touch give 0.
double OverlapArea(double ax, double ay, double aw, double ah, const PlacedCat& c) {
    double w = std::min(ax + aw, c.cx + c.w / 2) - std::max(ax, c.cx - c.w / 2);
    double h = std::min(ay + ah, c.cy + c.h / 2) - std::max(ay, c.cy - c.h / 2);
    return w > 0 && h > 0 ? w * h : 0;
}

// Low props (grass, bags, cushions...) put in front of cats in the open, and the same kind of
// prop at places without a cat, so that a prop alone never gives a cat away.
class Covers {
public:
    Covers(const LevelPlan& plan, Scene& scene) : plan(plan), scene(scene) {}

    // Puts a cover in front of `cat` if there is room; true when it did.
    bool AddFor(std::vector<PlacedCat>& cats, size_t index, Rng& rng) {
        PlacedCat& c = cats[index];
        double visible = plan.visibleShare * rng.Range(0.9, 1.25);
        double catH = c.h - 2 * SPRITE_PAD * c.k;
        // The cover is as high as the part of the cat to hide, but at most 62% of it. For a cat
        // 150 high, a visible share of 0.5 gives 75, while 0.3 would give 105 and is cut to 93.
        double h = std::clamp(catH * (1 - visible), 45.0, catH * 0.62);
        double w = std::max(c.w * rng.Range(0.75, 1.05), h * 1.2);
        double x = c.cx + rng.Range(-0.18, 0.18) * c.w;
        // The base lies below the sprite's lower edge, so the cover is nearer than the cat's
        // ground line and MarkAtlas sees it as in front.
        double base = c.cy + c.h / 2 + rng.Range(4, 16);
        // This box must be computed the same way as in Add, or the room tested is not the room
        // taken. The cat's own sprite is exempt from the overlap test.
        if (!Fits(cats, x - w * 0.65, base - h * 1.25, w * 1.3, h * 1.25 + 30, &c)) {
            return false;
        }
        c.cover = Add(x, base, w, h, true, rng);
        return true;
    }

    void Remove(PlacedCat& cat) {
        if (cat.cover >= 0) {
            // The prop stays in the scene's foreground, because other code holds indexes into that
            // list. AtlasProps leaves it out by asking IsRemoved.
            removed.push_back(cat.cover);
            // The box is emptied in place so that `boxes` and `owners` stay in step. An empty box
            // at the corner blocks no position that Fits would otherwise accept.
            boxes[size_t(std::find(owners.begin(), owners.end(), cat.cover) - owners.begin())] = {};
            cat.cover = -1;
        }
    }
    bool IsRemoved(int prop) const {
        return std::find(removed.begin(), removed.end(), prop) != removed.end();
    }

    void AddDecoys(const std::vector<PlacedCat>& cats, Rng& rng) {
        // Two more decoys than covers, as far as the spots allow. Each open spot is offered once,
        // with an even chance of being passed over.
        int decoys = int(boxes.size()) + 2;
        for (auto& s : scene.spots) {
            if (decoys <= 0) {
                break;
            }
            if (s.kind != Spot::Open || !rng.Chance(0.5)) {
                continue;
            }
            double h = rng.Range(60, 110), w = h * rng.Range(1.4, 2.0);
            if (Fits(cats, s.x - w * 0.65, s.y - h * 1.25, w * 1.3, h * 1.25 + 30, nullptr)) {
                Add(s.x, s.y, w, h, false, rng);
                --decoys;
            }
        }
    }

private:
    // Tells whether a cover's box may stand here: barely over other cats, clear of other covers
    // and of occupied ground, and more than 10 pixels inside the map. A decoy passes null as
    // `own`, so it is tested against every cat.
    bool Fits(const std::vector<PlacedCat>& cats, double x, double y, double w, double h,
              const PlacedCat* own) const {
        for (auto& c : cats) {
            double area = OverlapArea(x, y, w, h, c);
            // Up to 12% of another cat's sprite box may be overlapped.
            if (&c != own && area > 0.12 * c.w * c.h) {
                return false;
            }
        }
        for (auto& b : boxes) {
            if (x < b[0] + b[2] && b[0] < x + w && y < b[1] + b[3] && b[1] < y + h) {
                return false;
            }
        }
        Footprint ground = GroundOf(x, y, w, h);
        if (std::any_of(scene.ground.begin(), scene.ground.end(),
                        [&](const Footprint& f) { return f.Overlaps(ground); })) {
            return false;
        }
        return x > 10 && y > 10 && x + w < plan.width - 10 && y + h < plan.height - 10;
    }

    // The ground a cover's box (as Fits and Add see it) stands on: its middle, at its base.
    static Footprint GroundOf(double bx, double by, double bw, double bh) {
        // The box reaches 30 pixels below the base, so taking 30 off its lower edge gives the base
        // again.
        return Footprint::Of(bx + bw * 0.15, bw * 0.7, by + bh - 30);
    }

    // The prop's index in the foreground, or -1 for a decoy painted into the map.
    int Add(double x, double base, double w, double h, bool inAtlas, Rng& rng) {
        // Average colour of a band from 30 pixels above the base to 10 below it, handed to the
        // prop's drawing.
        Rgb ground = scene.background->Average(int(x - w / 2), int(base - 30), int(w), 40);
        double bx = x - w * 0.65, by = base - h * 1.25, bw = w * 1.3, bh = h * 1.25 + 30;
        // The ground is claimed for decoys and covers alike. Remove does not release it, so a spot
        // stays taken after its cover is gone.
        scene.ground.push_back(GroundOf(bx, by, bw, bh));
        DrawFn draw = CoverProp(plan.theme, x, base, w, h, ground, rng.Next());
        boxes.push_back({bx, by, bw, bh});
        if (!inAtlas) {
            owners.push_back(-1);
            // A decoy joins the things painted by depth and gets no foreground index, so it cannot
            // be removed later.
            scene.depth.Add(base, draw);
            return -1;
        }
        // A prop kept for the atlas is tinted here, over its own box; a decoy has already left
        // this method with its drawing untinted.
        if (scene.night) {
            draw = Tinted(draw, bx, by, bw, bh);
        }
        int index = int(scene.foreground.size());
        owners.push_back(index);
        scene.foreground.push_back({bx, by, bw, bh, draw, base});
        // The marks run parallel to the foreground list, so each prop pushed there needs its mark
        // pushed here.
        scene.inAtlas->push_back(1);
        return index;
    }

    const LevelPlan& plan;
    Scene& scene;
    // One entry per cover or decoy, at the same index as in `owners`.
    std::vector<std::array<double, 4>> boxes;
    std::vector<int> owners; // per box: its foreground prop, or -1
    std::vector<int> removed;
};

void AddCovers(const LevelPlan& plan, Scene& scene, Covers& covers, std::vector<PlacedCat>& cats,
               Rng& rng) {
    // Gives covers to some of the cats in the open. The chance is drawn only for cats that
    // qualify, so a change to the conditions shifts the later random numbers.
    for (size_t i = 0; i < cats.size(); ++i) {
        auto& c = cats[i];
        if (c.guided || c.kind != Spot::Open || !rng.Chance(plan.coverShare)) {
            continue;
        }
        // A cat that already stands behind a bush or a bin needs no second prop.
        bool covered = std::any_of(scene.foreground.begin(), scene.foreground.end(), [&](auto& p) {
            return OverlapArea(p.x, p.y, p.w, p.h, c) > 0.15 * c.w * c.h;
        });
        if (!covered) {
            covers.AddFor(cats, i, rng);
        }
    }
    // Decoys come last, because their number depends on the covers added and they must keep clear
    // of them.
    covers.AddDecoys(cats, rng);
}

bool Overlaps(const ForegroundProp& p, const PlacedCat& c) {
    return p.x < c.cx + c.w / 2 && c.cx - c.w / 2 < p.x + p.w && p.y < c.cy + c.h / 2 &&
           c.cy - c.h / 2 < p.y + p.h;
}

// A foreground prop drawn on its own and cropped to what it draws, not to its nominal box:
// leaves, grass and stones grow past the box, and an atlas cell must hold them whole.
struct PropPicture {
    // Null when the prop draws nothing; callers must check before they ask for its size.
    std::unique_ptr<Image> picture;
    std::vector<uint8_t> rgba;
    int mx = 0, my = 0; // top-left on the map
    int ax = 0, ay = 0; // top-left in the atlas
};

PropPicture DrawProp(const Scene& scene, int index) {
    const ForegroundProp& p = scene.foreground[size_t(index)];
    const int mapW = scene.background->Width(), mapH = scene.background->Height();
    // A prop of 100 x 80 gets 74 pixels of room on each side. If it reaches the edge the room
    // doubles to 148, 296 and at most 592.
    double pad = std::max(p.w, p.h) * 0.5 + 24;
    for (int attempt = 0;; ++attempt, pad *= 2) {
        int x0 = std::max(0, int(std::floor(p.x - pad))),
            y0 = std::max(0, int(std::floor(p.y - pad)));
        int x1 = std::min(mapW, int(std::ceil(p.x + p.w + pad)));
        int y1 = std::min(mapH, int(std::ceil(p.y + p.h + pad)));
        Image whole(x1 - x0, y1 - y0);
        // Shifts the origin so that the prop, which draws in map coordinates, lands inside this
        // smaller image.
        cairo_translate(whole.Cr(), -x0, -y0);
        p.draw(whole.Cr());
        int bx0, by0, bx1, by1;
        PropPicture out;
        if (!whole.DrawnBounds(bx0, by0, bx1, by1)) {
            return out;
        }
        // Touching the padding's edge (not the map's) means the prop may reach further still.
        bool cut = (bx0 == 0 && x0 > 0) || (by0 == 0 && y0 > 0) ||
                   (bx1 == whole.Width() - 1 && x1 < mapW) ||
                   (by1 == whole.Height() - 1 && y1 < mapH);
        // The fourth picture is accepted even if it is still cut, which ends the loop.
        if (cut && attempt < 3) {
            continue;
        }
        // The bounds include their last row and column, hence the added one.
        out.picture = std::make_unique<Image>(bx1 - bx0 + 1, by1 - by0 + 1);
        cairo_set_source_surface(out.picture->Cr(), whole.Surface(), -bx0, -by0);
        cairo_paint(out.picture->Cr());
        out.rgba = out.picture->StraightRgba();
        out.mx = x0 + bx0;
        out.my = y0 + by0;
        return out;
    }
}

// Shelf-packs the props' pictures into one atlas, tallest first; returns its size.
std::pair<int, int> Pack(std::vector<PropPicture*>& props) {
    // Sorts a copy, because the caller's order decides the sorting order and the object names in
    // TemplateOf.
    std::vector<PropPicture*> order = props;
    std::stable_sort(order.begin(), order.end(),
                     [](auto* a, auto* b) { return a->picture->Height() > b->picture->Height(); });
    int x = 0, y = 0, shelf = 0, atlasW = 4;
    for (auto* s : order) {
        // Starts a new shelf when the picture does not fit. After one 1200 wide the next would
        // start at 1202; if it is 900 wide it would end at 2102, past 2048, so it moves down.
        if (x + s->picture->Width() > ATLAS_WIDTH) {
            x = 0;
            y += shelf + 2;
            shelf = 0;
        }
        s->ax = x;
        s->ay = y;
        x += s->picture->Width() + 2;
        shelf = std::max(shelf, s->picture->Height());
        atlasW = std::max(atlasW, x);
    }
    // The least size of 4 x 4 keeps the atlas a valid picture when there are no props.
    int atlasH = std::max(4, y + shelf);
    if (atlasH > 4096) {
        // This is thrown and not returned as a reason, so it leaves BuildLevel without another
        // attempt.
        throw std::runtime_error("foreground atlas taller than 4096 pixels");
    }
    return {atlasW, atlasH};
}

// Draws the sprite at the fixed sprite scale, whatever size the cat has on the map. The tuner and
// BuildCatSprite both use it, so the picture measured is drawn the same way as the one written.
std::unique_ptr<Image> DrawCatSprite(Pose pose, const std::string& coat, bool faceLeft) {
    const PoseInfo& info = CatPainter::InfoOf(pose);
    int w = int((info.width + 2 * SPRITE_PAD) * CAT_SPRITE_SCALE);
    int h = int((info.height + 2 * SPRITE_PAD) * CAT_SPRITE_SCALE);
    auto img = std::make_unique<Image>(w, h);
    cairo_scale(img->Cr(), CAT_SPRITE_SCALE, CAT_SPRITE_SCALE);
    cairo_translate(img->Cr(), SPRITE_PAD, SPRITE_PAD);
    // Derived from the pose and coat and not from the level's random numbers, so a sprite shared
    // by several levels looks the same in each. The facing is left out, so both directions agree.
    bool closed = (Rng::Hash(info.name + coat) % 4) == 0;
    CatPainter::Draw(img->Cr(), pose, CatPainter::CoatNamed(coat), faceLeft, closed);
    return img;
}

// The cat sprites a level uses, drawn once, as the findability check reads them.
class CatPictures {
public:
    const std::vector<uint8_t>& Get(const PlacedCat& cat, int& width) {
        // The cat's size is not part of the key, since resizing a cat does not change its picture.
        std::string key = CatPainter::InfoOf(cat.pose).name + cat.coat + (cat.faceLeft ? "L" : "R");
        auto it = pictures.find(key);
        if (it == pictures.end()) {
            auto img = DrawCatSprite(cat.pose, cat.coat, cat.faceLeft);
            // Entries of a std::map stay where they are when others are added, so the references
            // handed out remain valid.
            it = pictures.emplace(key, std::pair{img->Width(), img->StraightRgba()}).first;
        }
        width = it->second.first;
        return it->second.second;
    }

private:
    std::map<std::string, std::pair<int, std::vector<uint8_t>>> pictures;
};

// The least visible share the generator lets a cat have: above the validator's rule, so that
// rounding between the generator's pictures and the written files never crosses it.
constexpr float MIN_VISIBLE = game::Findability::MIN_VISIBLE_FRACTION + 0.08f;

// Measures the level's cats with the validator's findability check and changes coats, covers
// and sizes until the share spotted at the first framing sits on the difficulty curve.
class Tuner {
public:
    Tuner(const LevelPlan& plan, Scene& scene, std::vector<PlacedCat>& cats, Covers& covers,
          Rng& rng)
        : plan(plan), scene(scene), cats(cats), covers(covers), rng(rng) {}

    // Copies the background's pixels, so it must be called after the last change to them. Until
    // then Drawn passes a null map, which is how KeepCatsVisible uses it, reading only the visible
    // share.
    void SetMap() { map = scene.background->StraightRgba(); }
    // Builds the level's description anew on every call, so changes to coats, sizes and covers
    // count at once; the pictures themselves are cached.
    game::CatFindability Measure(size_t cat) { return game::Findability::MeasureCat(Drawn(), cat); }
    // The props drawn in front of cats: those marked for the atlas, less removed covers.
    std::vector<int> AtlasProps() const {
        std::vector<int> out;
        for (size_t i = 0; i < scene.foreground.size(); ++i) {
            if ((*scene.inAtlas)[i] && !covers.IsRemoved(int(i))) {
                out.push_back(int(i));
            }
        }
        return out;
    }
    // Draws a prop on first use and keeps it. TryBuildLevel holds pointers to these entries, so
    // the tuner must outlive them.
    PropPicture& PictureOf(int prop) {
        auto it = props.find(prop);
        if (it == props.end()) {
            it = props.emplace(prop, DrawProp(scene, prop)).first;
        }
        return it->second;
    }
    std::optional<std::string> Tune();

private:
    game::DrawnLevel Drawn();
    bool Harden(size_t i, game::CatFindability& f);
    bool Soften(size_t i, game::CatFindability& f);
    // Tries every coat a cat may take; keeps the one with the lowest (or highest) contrast.
    void BestCoat(size_t i, game::CatFindability& f, bool lowest);
    // Rescales a cat with the same formulas as CatPlacer::TryPlace and keeps it resting on its
    // ground line.
    void Resize(PlacedCat& c, double k) {
        const PoseInfo& info = CatPainter::InfoOf(c.pose);
        c.k = k;
        c.w = (info.width + 2 * SPRITE_PAD) * k;
        c.h = (info.height + 2 * SPRITE_PAD) * k;
        c.cy = c.spotY + SPRITE_PAD * k - c.h / 2;
    }

    const LevelPlan& plan;
    Scene& scene;
    std::vector<PlacedCat>& cats;
    Covers& covers;
    Rng& rng;
    std::vector<uint8_t> map;
    std::map<int, PropPicture> props;
    CatPictures sprites;
};

// Describes the level for the findability check. It holds pointers into the map, prop and sprite
// caches and copies no pixels. The positions and drawing order follow the same rules as
// TemplateOf, and both must change together.
game::DrawnLevel Tuner::Drawn() {
    const double W = plan.width, H = plan.height;
    auto box = [&](double x, double y, double w, double h) {
        engine::Bounds b;
        // Map pixels count down from the top left, world units up from the centre. On a 2400 x
        // 3200 map a box of 200 x 100 in the top left corner has its centre at (-11, 15.5) and
        // extents of 1 and 0.5.
        b.center = {float((x + w / 2 - W / 2) / PIXELS_PER_UNIT),
                    float((H / 2 - y - h / 2) / PIXELS_PER_UNIT), 0};
        b.extents = {float(w / 2 / PIXELS_PER_UNIT), float(h / 2 / PIXELS_PER_UNIT), 0};
        return b;
    };
    game::DrawnLevel level;
    level.map = {map.empty() ? nullptr : map.data(),
                 plan.width,
                 0,
                 0,
                 plan.width,
                 plan.height,
                 box(0, 0, W, H),
                 -1,
                 plan.legendary};
    std::vector<int> atlas = AtlasProps();
    for (size_t i = 0; i < atlas.size(); ++i) {
        PropPicture& p = PictureOf(atlas[i]);
        // A prop that draws nothing has no pixels to point to and is left out.
        if (!p.picture) {
            continue;
        }
        int w = p.picture->Width(), h = p.picture->Height();
        level.overlays.push_back(
            {p.rgba.data(), w, 0, 0, w, h, box(p.mx, p.my, w, h), 100 + int(i), plan.legendary});
    }
    for (size_t i = 0; i < cats.size(); ++i) {
        const PlacedCat& c = cats[i];
        int width = 0;
        const std::vector<uint8_t>& rgba = sprites.Get(c, width);
        int height = int(rgba.size() / 4 / size_t(width));
        // Counts the cats standing farther back, so a cat lower on the map is drawn over those
        // above it. Cats on the same line share an order.
        auto order =
            std::count_if(cats.begin(), cats.end(), [&](auto& o) { return o.spotY < c.spotY; });
        level.cats.push_back(
            {int(i + 1),
             std::to_string(i + 1),
             {rgba.data(), width, 0, 0, width, height,
              box(c.cx - c.w / 2, c.cy - c.h / 2, c.w, c.h), 1 + int(order), plan.legendary}});
    }
    return level;
}

// `f` must hold the cat's present figures on entry and holds those of the chosen coat on return.
// On a tie the earlier choice stays, starting with the present coat.
void Tuner::BestCoat(size_t i, game::CatFindability& f, bool lowest) {
    PlacedCat& c = cats[i];
    std::string best = c.coat;
    game::CatFindability bestF = f;
    for (const Coat& coat : CatPainter::Coats()) {
        if (coat.isBlack || coat.name == "tuxedo" || coat.name == c.coat) {
            continue;
        }
        // The coat is changed in place because Measure reads the cat list; the best one is put
        // back after the loop.
        c.coat = coat.name;
        game::CatFindability g = Measure(i);
        if (lowest ? g.contrast < bestF.contrast : g.contrast > bestF.contrast) {
            best = coat.name;
            bestF = g;
        }
    }
    c.coat = best;
    f = bestF;
}

// Makes a spotted cat harder to find by coat, then cover, then size, and stops as soon as it is no
// longer spotted. Steps that help too little are kept. False means the cat is still spotted after
// all of them.
bool Tuner::Harden(size_t i, game::CatFindability& f) {
    PlacedCat& c = cats[i];
    if (c.coat != "black" && c.coat != "tuxedo") {
        BestCoat(i, f, true);
        if (!f.spottedAtFirstFraming) {
            return true;
        }
    }
    // A cover may still be added after the map is painted, because it goes into the atlas.
    if (c.cover < 0 && covers.AddFor(cats, i, rng)) {
        game::CatFindability g = Measure(i);
        if (g.visibleFraction < MIN_VISIBLE) {
            // `f` is left alone here: it still describes the cat without the cover.
            covers.Remove(c);
        } else {
            f = g;
            if (!f.spottedAtFirstFraming) {
                return true;
            }
        }
    }
    // Shrinks at most twice, by 18% each time: a scale of 0.8 becomes 0.656 and then about 0.538.
    for (int shrink = 0; shrink < 2 && c.k * 0.82 >= 0.42; ++shrink) {
        double k = c.k;
        Resize(c, k * 0.82);
        game::CatFindability g = Measure(i);
        if (g.visibleFraction < MIN_VISIBLE) {
            // Undoes the step that hid too much; a further one would start from the same size, so
            // the loop ends.
            Resize(c, k);
            break;
        }
        f = g;
        if (!f.spottedAtFirstFraming) {
            return true;
        }
    }
    return false;
}

// Makes a cat easier to find by taking off its own cover and then choosing the coat with the most
// contrast. It does not enlarge the cat or move other props, so it can fail.
bool Tuner::Soften(size_t i, game::CatFindability& f) {
    PlacedCat& c = cats[i];
    if (c.cover >= 0) {
        covers.Remove(c);
        f = Measure(i);
        if (f.spottedAtFirstFraming) {
            return true;
        }
    }
    if (c.coat != "black" && c.coat != "tuxedo") {
        BestCoat(i, f, false);
    }
    return f.spottedAtFirstFraming;
}

// Brings the number of cats spotted at the first framing to the target, changing one cat per step.
// Returns a reason when the level misses the curve or breaks a visibility rule, which makes
// BuildLevel try another seed.
std::optional<std::string> Tuner::Tune() {
    const size_t n = cats.size();
    int want = game::DifficultyCurve::TargetSpotted(plan.number, plan.levelCount, int(n));
    std::vector<game::CatFindability> figures;
    for (size_t i = 0; i < n; ++i) {
        figures.push_back(Measure(i));
    }
    for (size_t i = 0; i < n; ++i) {
        // The guided cats must be in plain sight whatever the curve asks.
        if (cats[i].guided && !figures[i].spottedAtFirstFraming) {
            Soften(i, figures[i]);
        }
    }
    // Marks cats that could not be changed as asked, so the search moves on to the others.
    std::vector<char> stubborn(n, 0);
    // The limit on steps guarantees an end even if the count never meets the target.
    for (size_t step = 0; step < 4 * n; ++step) {
        int have = int(std::count_if(figures.begin(), figures.end(),
                                     [](auto& f) { return f.spottedAtFirstFraming; }));
        if (have == want) {
            break;
        }
        bool harder = have > want;
        std::optional<size_t> pick;
        for (size_t i = 0; i < n; ++i) {
            // Guided cats are never picked. Of the rest, candidates are spotted cats when the
            // level is too easy and unspotted ones when it is too hard.
            if (stubborn[i] || cats[i].guided || figures[i].spottedAtFirstFraming != harder) {
                continue;
            }
            // Takes the least easy of the spotted cats, or the easiest of the unspotted ones: the
            // cat whose figures are closest to the other group.
            if (!pick || (harder ? figures[i].Ease() < figures[*pick].Ease()
                                 : figures[i].Ease() > figures[*pick].Ease())) {
                pick = i;
            }
        }
        if (!pick) {
            break;
        }
        bool done = harder ? Harden(*pick, figures[*pick]) : Soften(*pick, figures[*pick]);
        stubborn[*pick] = !done;
    }
    int have = int(std::count_if(figures.begin(), figures.end(),
                                 [](auto& f) { return f.spottedAtFirstFraming; }));
    float share = float(have) / float(n);
    float target = game::DifficultyCurve::TargetShare(plan.number, plan.levelCount);
    // Aim well inside the validator's tolerance.
    if (std::fabs(share - target) > game::DifficultyCurve::TOLERANCE * 0.6f) {
        return "spotted share " + std::to_string(share) + " is off the curve's " +
               std::to_string(target);
    }
    // Meeting the curve is not enough: each cat must also show its least share, and a guided one
    // must be spotted.
    for (size_t i = 0; i < n; ++i) {
        if (figures[i].visibleFraction < MIN_VISIBLE) {
            return "cat " + std::to_string(i + 1) + " barely shows";
        }
        if (cats[i].guided && !figures[i].spottedAtFirstFraming) {
            return "a guided cat is not in plain sight";
        }
    }
    return std::nullopt;
}

Json Vec3(double x, double y, double z) {
    return Json::array({x, y, z});
}

// Three decimals keep the template short; at 100 pixels per unit the last one is a tenth of a
// pixel.
double Round3(double v) {
    return std::round(v * 1000) / 1000;
}

// Json is the ordered variant, so the keys are written in the order they are set here.
Json Object(const std::string& name, double x, double y, Json components) {
    Json o;
    o["name"] = name;
    o["active"] = true;
    o["position"] = Vec3(Round3(x), Round3(y), 0);
    o["rotation"] = 0;
    o["scale"] = Vec3(1, 1, 1);
    o["components"] = std::move(components);
    o["children"] = Json::array();
    return o;
}

// `sprite` is either a plain texture path, as for the map, or an object from SpriteRef.
Json Renderer(Json sprite, int order, const std::string& material) {
    Json r;
    r["type"] = "SpriteRenderer";
    r["sprite"] = std::move(sprite);
    r["sortingOrder"] = order;
    r["color"] = Json::array({1, 1, 1, 1});
    r["material"] = material;
    return r;
}

Json SpriteRef(const std::string& texture, Json rect, double ppu) {
    Json s;
    s["texture"] = texture;
    // A null rect leaves the key out, as for cats, whose sprites are whole pictures and not cells
    // of an atlas.
    if (!rect.is_null()) {
        s["rect"] = std::move(rect);
    }
    s["pixelsPerUnit"] = Round3(ppu);
    s["pivot"] = Json::array({0.5, 0.5});
    return s;
}

} // namespace

// Puts the plan into one line of text. The name is left out because PlanLevel derives it from the
// path. A new field that affects the result belongs here too, or two different plans read the
// same.
std::string LevelPlan::Describe() const {
    std::ostringstream s;
    s << number << '/' << levelCount << '|' << path << '|' << legendary << '|' << theme << '|'
      << variant << '|' << seed << '|' << width << 'x' << height << '|' << catCount << '|'
      << catMinPx << '|' << catMaxPx << '|' << hiddenShare << '|' << camoShare << '|'
      << visibleShare << '|' << blackCount << '|' << guided << '|' << coverShare;
    return s.str();
}

// Derives all settings from the level's number, which starts at 1, so the same arguments give the
// same plan.
LevelPlan PlanLevel(int number, int totalLevels, const std::string& path, bool legendary) {
    LevelPlan p;
    p.number = number;
    p.levelCount = totalLevels;
    p.path = path;
    p.name = path.substr(path.find_last_of('/') + 1);
    p.legendary = legendary;
    const auto& themes = Themes();
    p.theme = themes[size_t(number - 1) % themes.size()];
    p.variant = (number * 3 + (number - 1) / int(themes.size())) % 12;
    p.seed = uint64_t(number) * 7919 + 17;
    // Progress from 0 at the first level to 1 at the last; a game with a single level gets 0 and
    // avoids dividing by zero.
    double t = totalLevels > 1 ? double(number - 1) / (totalLevels - 1) : 0;
    if (number <= 6) {
        p.width = 2400;
        p.height = 3200;
    } else if (number <= 20) {
        p.width = 2700;
        p.height = 3600;
    }
    // The exponent below 1 adds cats faster early on: halfway through, 0.5 becomes about 0.55 and
    // gives 14 cats. Level 1 does not follow the curve.
    p.catCount = number == 1 ? 10 : int(std::lround(Lerp(7, 20, std::pow(t, 0.85))));
    if (legendary) {
        p.catCount = std::max(8, p.catCount - 2);
    }
    p.catMaxPx = Lerp(235, 150, t);
    p.catMinPx = Lerp(185, 110, t);
    p.hiddenShare = Lerp(0.15, 0.75, t);
    p.camoShare = Lerp(0.1, 0.8, t);
    p.visibleShare = Lerp(0.62, 0.38, t);
    p.coverShare = number == 1 ? 0.1 : Lerp(0.15, 0.9, t);
    // One black cat at first, two from about 38% of the way and three from about 77%.
    p.blackCount = number == 1 ? 1 : 1 + int(t * 2.6);
    p.guided = number == 1;
    return p;
}

// TemplateOf refers to sprites by this path and BuildCatSprite writes them there, so both must go
// through it. The file extension is added when the sprite is written.
std::string CatSpritePath(const std::string& pose, const std::string& coat, bool faceLeft) {
    return "Sprites/Cats/" + pose + "_" + coat + (faceLeft ? "_L" : "_R");
}

void BuildCatSprite(const std::string& pose, const std::string& coat, bool faceLeft,
                    const std::filesystem::path& out) {
    // A pose name that matches none of the known poses is drawn sitting, under the file name asked
    // for.
    Pose p = Pose::Sit;
    for (auto& info : CatPainter::Poses()) {
        if (info.name == pose) {
            p = info.pose;
        }
    }
    DrawCatSprite(p, coat, faceLeft)
        ->WritePng(out / (CatSpritePath(pose, coat, faceLeft) + ".png"));
}

namespace {

// How often a level is drawn again, from a seed derived from its own, before the build gives up.
constexpr int MAX_ATTEMPTS = 8;

// Marks for the atlas every prop that stands in front of a cat: over it and nearer than it.
// A prop behind a cat stays in the map picture, under the cat.
void MarkAtlas(Scene& scene, const std::vector<PlacedCat>& cats) {
    // Marks are set and never cleared, so a prop marked for a cat that has since been replaced
    // stays in the atlas.
    for (size_t i = 0; i < scene.foreground.size(); ++i) {
        for (auto& c : cats) {
            // The margin of 2 pixels makes a prop on the same ground line as the cat count as in
            // front.
            if (Overlaps(scene.foreground[i], c) && scene.foreground[i].baseY > c.spotY - 2) {
                (*scene.inAtlas)[i] = 1;
                break;
            }
        }
    }
    // If no prop stands in front of a cat, the first one is taken into the atlas anyway.
    if (!scene.foreground.empty() &&
        std::none_of(scene.inAtlas->begin(), scene.inAtlas->end(), [](char f) { return f; })) {
        (*scene.inAtlas)[0] = 1;
    }
}

// Every cat must show enough of itself: a cat that props hide takes off its own cover, then
// gives up its place to a cat on another spot. False when too few cats are left.
bool KeepCatsVisible(const LevelPlan& plan, Scene& scene, CatPlacer& placer, Covers& covers,
                     Rng& rng) {
    // Ground positions of the cats given up, so that later rounds do not put a cat there again.
    std::vector<std::pair<double, double>> refused;
    for (int round = 0; round < 6; ++round) {
        // The marks come before the measuring, since the tuner draws only marked props over the
        // cats, and those placed in the last round may have props in front of them.
        MarkAtlas(scene, placer.cats);
        Tuner tuner(plan, scene, placer.cats, covers, rng);
        bool changed = false;
        // Runs backwards, so erasing a cat does not shift those still to be checked.
        for (size_t i = placer.cats.size(); i-- > 0;) {
            if (tuner.Measure(i).visibleFraction >= MIN_VISIBLE) {
                continue;
            }
            covers.Remove(placer.cats[i]);
            if (tuner.Measure(i).visibleFraction >= MIN_VISIBLE) {
                continue;
            }
            refused.push_back({placer.cats[i].cx, placer.cats[i].spotY});
            placer.cats.erase(placer.cats.begin() + long(i));
            changed = true;
        }
        // Success needs a round in which no cat was dropped, so every replacement has been
        // measured too.
        if (!changed) {
            return true;
        }
        // Spots in the open first: they are the ones props do not hide again.
        for (bool open : {true, false}) {
            for (auto& spot : scene.spots) {
                bool isOpen = spot.kind == Spot::Open || spot.kind == Spot::Top;
                if (isOpen != open || int(placer.cats.size()) >= plan.catCount) {
                    continue;
                }
                // A placed cat keeps its spot's x and y exactly, and a tolerance of one pixel is
                // enough to recognise it.
                bool bad = std::any_of(refused.begin(), refused.end(), [&](auto& r) {
                    return std::abs(r.first - spot.x) < 1 && std::abs(r.second - spot.y) < 1;
                });
                if (!bad) {
                    placer.TryPlace(spot, false, rng.Chance(plan.camoShare), false);
                }
            }
        }
        if (int(placer.cats.size()) < plan.catCount) {
            return false;
        }
    }
    return false;
}

Json TemplateOf(const LevelPlan& plan, const std::vector<PlacedCat>& cats,
                const std::vector<PropPicture*>& atlas) {
    const double W = plan.width, H = plan.height;
    auto worldX = [&](double px) { return (px - W / 2) / PIXELS_PER_UNIT; };
    auto worldY = [&](double py) { return (H / 2 - py) / PIXELS_PER_UNIT; };
    const std::string mapPath = "Maps/" + plan.name;
    const std::string fgPath = "Maps/" + plan.name + "_fg";
    const std::string material = plan.legendary ? "grey" : "default";

    Json map = Object("Map", 0, 0, Json::array({Renderer(mapPath, -1, material)}));
    if (!atlas.empty()) {
        auto centreOf = [&](const PropPicture& s) {
            return std::pair{worldX(s.mx + s.picture->Width() / 2.0),
                             worldY(s.my + s.picture->Height() / 2.0)};
        };
        // The first prop is the parent of all the others, so their positions are written relative
        // to it: with the parent at (2, 3), a prop at (5, 1) gets (3, -2).
        auto [fx, fy] = centreOf(*atlas[0]);
        auto propObject = [&](size_t i, double x, double y) {
            auto& s = *atlas[i];
            Json rect = Json::array({s.ax, s.ay, s.picture->Width(), s.picture->Height()});
            return Object(i == 0 ? "Foreground" : "Prop_" + std::to_string(i), x, y,
                          Json::array({Renderer(SpriteRef(fgPath, rect, PIXELS_PER_UNIT),
                                                100 + int(i), material)}));
        };
        Json fg = propObject(0, fx, fy);
        for (size_t i = 1; i < atlas.size(); ++i) {
            auto [px, py] = centreOf(*atlas[i]);
            fg["children"].push_back(propObject(i, Round3(px - fx), Round3(py - fy)));
        }
        map["children"].push_back(std::move(fg));
    }
    Json level = Object(plan.name, 0, 0, Json::array({Json{{"type", "Level"}}}));
    level["children"].push_back(std::move(map));
    for (size_t i = 0; i < cats.size(); ++i) {
        const PlacedCat& c = cats[i];
        auto depthRank =
            std::count_if(cats.begin(), cats.end(), [&](auto& o) { return o.spotY < c.spotY; });
        const std::string poseName = CatPainter::InfoOf(c.pose).name;
        // The sprite has CAT_SPRITE_SCALE pixels per design pixel and must appear k map pixels
        // large for each. With k = 0.5 this gives 200 times the scale, so 100 design pixels span
        // 0.5 units, or 50 map pixels.
        Json sprite = SpriteRef(CatSpritePath(poseName, c.coat, c.faceLeft), nullptr,
                                PIXELS_PER_UNIT / c.k * CAT_SPRITE_SCALE);
        Json catObject{{"type", "CatObject"}, {"id", int(i + 1)}, {"isBlack", c.coat == "black"}};
        level["children"].push_back(
            Object(std::to_string(i + 1), worldX(c.cx), worldY(c.cy),
                   Json::array({Renderer(std::move(sprite), 1 + int(depthRank), material),
                                std::move(catObject)})));
    }
    return level;
}

// One attempt at a level from `seed`: the reason it failed, or none when its files are written.
std::optional<std::string> TryBuildLevel(const LevelPlan& plan, uint64_t seed,
                                         const std::filesystem::path& out) {
    SceneRequest request{plan.theme, plan.width, plan.height, seed, plan.variant, plan.legendary};
    Scene scene = BuildScene(request);
    // Seeded from the path and the attempt's seed, so an attempt can be repeated exactly.
    Rng rng(plan.path, seed);
    CatPlacer placer(plan, scene, rng);
    PlaceCats(plan, scene, placer, rng);
    if (int(placer.cats.size()) < plan.catCount) {
        return "only " + std::to_string(placer.cats.size()) + " of " +
               std::to_string(plan.catCount) + " cats found a spot";
    }
    Covers covers(plan, scene);
    AddCovers(plan, scene, covers, placer.cats, rng);
    if (!KeepCatsVisible(plan, scene, placer, covers, rng)) {
        return "props hide too many cats";
    }
    std::vector<PlacedCat>& cats = placer.cats;
    // The numbering comes before the tuning, because the ids and the tuner's figures both go by
    // index.
    OrderCats(plan, cats);
    // Also catches a guided cat that was never placed or was replaced for being hidden.
    if (plan.guided && !(cats.size() > 8 && cats[3].guided && cats[8].guided)) {
        return "the guided cats found no place";
    }
    MarkAtlas(scene, cats);
    // From here on the atlas keeps every prop it has: the map is painted without them.
    FinishBackground(scene);
    Tuner tuner(plan, scene, cats, covers, rng);
    // This has to follow the finished background, since contrast is measured against the copied
    // pixels.
    tuner.SetMap();
    if (auto failed = tuner.Tune()) {
        return failed;
    }
    std::vector<PropPicture*> atlas;
    // The list is read after tuning, which may have added covers or removed them.
    for (int prop : tuner.AtlasProps()) {
        PropPicture& p = tuner.PictureOf(prop);
        if (p.picture) {
            atlas.push_back(&p);
        }
    }
    // Pack fills in each picture's place in the atlas, which the loop below and TemplateOf both
    // read.
    auto [atlasW, atlasH] = Pack(atlas);
    Image picture(atlasW, atlasH);
    for (auto* p : atlas) {
        cairo_set_source_surface(picture.Cr(), p->picture->Surface(), p->ax, p->ay);
        cairo_paint(picture.Cr());
    }
    // The first file written for this level. It goes before the atlas because it creates the Maps
    // folder they share.
    WriteMapPicture(*scene.background, out / ("Maps/" + plan.name));
    picture.WritePng(out / ("Maps/" + plan.name + "_fg.png"));
    std::filesystem::path file = out / (plan.path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << TemplateOf(plan, cats, atlas).dump(1) << "\n";
    return std::nullopt;
}

} // namespace

// Maps are strip PNGs: ordinary PNGs whose 256-row strips the game decodes on several workers.
void WriteMapPicture(const Image& picture, const std::filesystem::path& pathWithoutExtension) {
    std::filesystem::path file = pathWithoutExtension;
    // Appending the extension, not replacing one, keeps a dot inside a level's name intact.
    file += ".png";
    std::filesystem::create_directories(file.parent_path());
    // Rows are converted one at a time as the writer asks for them, so no second copy of the whole
    // map is needed. An empty result means success.
    std::string failed = engine::strippng::Write(
        file, picture.Width(), picture.Height(),
        [&picture](int y, std::uint8_t* row) { picture.StraightRow(y, row); });
    if (!failed.empty()) {
        throw std::runtime_error(failed);
    }
}

void BuildLevel(const LevelPlan& plan, const std::filesystem::path& out) {
    std::string why;
    for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
        // The first attempt uses the plan's own seed and each later one adds a fixed step: level 1
        // starts at 7936 and goes on with 112665. The plan itself, and so the number of cats and
        // the map size, stays the same.
        auto failed = TryBuildLevel(plan, plan.seed + uint64_t(attempt) * 104729, out);
        if (!failed) {
            return;
        }
        why = *failed;
        std::cerr << "contentgen: " << plan.name << " drawn again (" << why << ")\n";
    }
    throw std::runtime_error(plan.name + ": no fair, tidy placement in " +
                             std::to_string(MAX_ATTEMPTS) + " attempts (last: " + why + ")");
}

} // namespace contentgen
