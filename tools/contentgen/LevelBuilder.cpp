#include "LevelBuilder.h"

#include "CatPainter.h"
#include "Scene.h"
#include "SceneKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace contentgen {

namespace {

using Json = nlohmann::ordered_json;

constexpr double PIXELS_PER_UNIT = 100;
constexpr double SPRITE_PAD = 6;    // transparent border of each cat sprite, design pixels
constexpr double MIN_CAT_GAP = 210; // centre to centre, map pixels
constexpr int ATLAS_WIDTH = 2048;

struct PlacedCat {
    Pose pose;
    std::string coat;
    bool faceLeft = false;
    double k = 1;          // design pixels -> map pixels
    double cx = 0, cy = 0; // sprite centre on the map
    double w = 0, h = 0;   // sprite size on the map
    double spotY = 0;
    Spot::Kind kind = Spot::Open;
    bool guided = false;
};

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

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

std::string PickCoat(const Rgb& local, bool camo, bool guided, const std::vector<std::string>& used,
                     Rng& rng) {
    const auto& coats = CatPainter::Coats();
    std::vector<const Coat*> candidates;
    for (auto& c : coats) {
        if (c.isBlack || c.name == "tuxedo") {
            continue;
        }
        candidates.push_back(&c);
    }
    if (camo) {
        std::sort(candidates.begin(), candidates.end(), [&](auto* a, auto* b) {
            return a->base.Distance(local) < b->base.Distance(local);
        });
        return candidates[size_t(rng.Int(0, 1))]->name;
    }
    std::vector<const Coat*> contrast;
    for (auto* c : candidates) {
        if (c->base.Distance(local) > (guided ? 0.7 : 0.35)) {
            contrast.push_back(c);
        }
    }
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
    return rng.Pick(fresh.empty() ? contrast : fresh)->name;
}

class CatPlacer {
public:
    CatPlacer(const LevelPlan& plan, Scene& scene, Rng& rng) : plan(plan), scene(scene), rng(rng) {}

    bool TryPlace(const Spot& spot, bool black, bool camo, bool guided) {
        Pose pose = black ? (spot.kind == Spot::Peek ? Pose::Peek : PickPose(spot.kind, rng))
                          : PickPose(spot.kind, rng);
        const PoseInfo& info = CatPainter::InfoOf(pose);
        double sit = rng.Range(plan.catMinPx, plan.catMaxPx) * (guided ? 1.15 : 1.0);
        double k = sit / 240.0;
        if (spot.kind == Spot::Behind) {
            double visible = plan.visibleShare * rng.Range(0.85, 1.15);
            k = spot.cover / (1 - visible) / info.height;
            k = std::min(k, plan.catMaxPx * 1.15 / 240.0);
        }
        k = std::min(k, spot.maxHeight / info.height);
        if (k < 0.42) {
            return false;
        }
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
        cat.cy = spot.y + SPRITE_PAD * k - cat.h / 2;
        cat.spotY = spot.y;
        cat.kind = spot.kind;
        cat.faceLeft = rng.Chance(0.5);
        cat.guided = guided;
        const double margin = 60;
        if (cat.cx - cat.w / 2 < margin || cat.cx + cat.w / 2 > plan.width - margin ||
            cat.cy - cat.h / 2 < margin || cat.cy + cat.h / 2 > plan.height - margin) {
            return false;
        }
        for (auto& other : cats) {
            double dx = other.cx - cat.cx, dy = other.cy - cat.cy;
            double pad = relaxed ? -20 : 10;
            bool apart = std::abs(dx) > (other.w + cat.w) / 2 + pad ||
                         std::abs(dy) > (other.h + cat.h) / 2 + pad;
            if (!apart || std::hypot(dx, dy) < MIN_CAT_GAP * (relaxed ? 0.8 : 1.0)) {
                return false;
            }
        }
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

template <class T> void Shuffle(std::vector<T>& items, Rng& rng) {
    for (size_t i = items.size(); i > 1; --i) {
        std::swap(items[i - 1], items[size_t(rng.Next() % i)]);
    }
}

std::vector<PlacedCat> PlaceCats(const LevelPlan& plan, Scene& scene, Rng& rng) {
    std::vector<Spot> hidden, open, dark;
    for (auto& s : scene.spots) {
        if (s.kind == Spot::Open || s.kind == Spot::Top) {
            open.push_back(s);
        } else {
            hidden.push_back(s);
            if (s.kind == Spot::Shadow) {
                dark.push_back(s);
            }
        }
    }
    Shuffle(hidden, rng);
    Shuffle(open, rng);
    Shuffle(dark, rng);
    CatPlacer placer(plan, scene, rng);
    if (plan.guided) {
        // The tutorial points at two cats: they sit in the open near the middle of the map.
        std::vector<Spot> middle = open;
        std::sort(middle.begin(), middle.end(), [&](const Spot& a, const Spot& b) {
            auto d = [&](const Spot& s) {
                return std::hypot(s.x - plan.width / 2.0, (s.y - plan.height * 0.45) * 0.8);
            };
            return d(a) < d(b);
        });
        int placed = 0;
        for (auto& s : middle) {
            if (placed < 2 && s.kind == Spot::Open && placer.TryPlace(s, false, false, true)) {
                ++placed;
            }
        }
    }
    int want = plan.catCount;
    int hiddenWant = int(std::lround(plan.hiddenShare * want));
    int blacks = 0;
    for (auto& s : dark) {
        if (blacks < plan.blackCount && placer.TryPlace(s, true, false, false)) {
            ++blacks;
        }
    }
    auto fill = [&](std::vector<Spot>& list, int limit) {
        for (auto& s : list) {
            if (int(placer.cats.size()) >= limit) {
                return;
            }
            bool black = blacks < plan.blackCount && s.kind != Spot::Open;
            if (placer.TryPlace(s, black, rng.Chance(plan.camoShare), false)) {
                blacks += black ? 1 : 0;
            }
        }
    };
    fill(hidden, std::min(want, int(placer.cats.size()) + hiddenWant - blacks));
    fill(open, want);
    fill(hidden, want);
    placer.relaxed = true;
    fill(open, want);
    fill(hidden, want);
    std::vector<PlacedCat> cats = std::move(placer.cats);
    if (int(cats.size()) < want) {
        throw std::runtime_error(plan.name + ": only " + std::to_string(cats.size()) + " of " +
                                 std::to_string(want) + " cats found a spot");
    }
    std::stable_sort(cats.begin(), cats.end(), [](auto& a, auto& b) {
        return a.guided != b.guided ? a.guided : a.spotY < b.spotY;
    });
    if (plan.guided) {
        // The first two are the guided cats; they take ids 9 and 4.
        PlacedCat first = cats[0], second = cats[1];
        cats.erase(cats.begin(), cats.begin() + 2);
        cats.insert(cats.begin() + 3, second);
        cats.insert(cats.begin() + 8, first);
    }
    return cats;
}

double OverlapArea(double ax, double ay, double aw, double ah, const PlacedCat& c) {
    double w = std::min(ax + aw, c.cx + c.w / 2) - std::max(ax, c.cx - c.w / 2);
    double h = std::min(ay + ah, c.cy + c.h / 2) - std::max(ay, c.cy - c.h / 2);
    return w > 0 && h > 0 ? w * h : 0;
}

// Puts a low prop (grass, bags, cushions...) in front of some cats in the open, and the same
// kind of prop at places without a cat, so that a prop alone never gives a cat away.
void AddCovers(const LevelPlan& plan, Scene& scene, const std::vector<PlacedCat>& cats, Rng& rng) {
    std::vector<std::array<double, 4>> covers;
    auto fits = [&](double x, double y, double w, double h, const PlacedCat* own) {
        for (auto& c : cats) {
            double area = OverlapArea(x, y, w, h, c);
            if (&c != own && area > 0.12 * c.w * c.h) {
                return false;
            }
        }
        for (auto& b : covers) {
            if (x < b[0] + b[2] && b[0] < x + w && y < b[1] + b[3] && b[1] < y + h) {
                return false;
            }
        }
        return x > 10 && y > 10 && x + w < plan.width - 10 && y + h < plan.height - 10;
    };
    auto add = [&](double x, double base, double w, double h, bool inAtlas) {
        Rgb ground = scene.background->Average(int(x - w / 2), int(base - 30), int(w), 40);
        double bx = x - w * 0.65, by = base - h * 1.25, bw = w * 1.3, bh = h * 1.25 + 30;
        DrawFn draw = CoverProp(plan.theme, x, base, w, h, ground, rng.Next());
        covers.push_back({bx, by, bw, bh});
        if (!inAtlas) {
            scene.depth.Add(base, draw);
            return;
        }
        if (scene.night) {
            draw = Tinted(draw, bx, by, bw, bh);
        }
        scene.foreground.push_back({bx, by, bw, bh, draw});
        scene.inAtlas->push_back(1);
    };
    for (auto& c : cats) {
        if (c.guided || c.kind != Spot::Open || !rng.Chance(plan.coverShare)) {
            continue;
        }
        // A cat that already stands behind a bush or a bin needs no second prop.
        bool covered = std::any_of(scene.foreground.begin(), scene.foreground.end(), [&](auto& p) {
            return OverlapArea(p.x, p.y, p.w, p.h, c) > 0.15 * c.w * c.h;
        });
        if (covered) {
            continue;
        }
        double visible = plan.visibleShare * rng.Range(0.9, 1.25);
        double catH = c.h - 2 * SPRITE_PAD * c.k;
        double h = std::clamp(catH * (1 - visible), 45.0, catH * 0.62);
        double w = std::max(c.w * rng.Range(0.75, 1.05), h * 1.2);
        double x = c.cx + rng.Range(-0.18, 0.18) * c.w;
        double base = c.cy + c.h / 2 + rng.Range(4, 16);
        if (fits(x - w * 0.65, base - h * 1.25, w * 1.3, h * 1.25 + 30, &c)) {
            add(x, base, w, h, true);
        }
    }
    int decoys = int(covers.size()) + 2;
    for (auto& s : scene.spots) {
        if (decoys <= 0) {
            break;
        }
        if (s.kind != Spot::Open || !rng.Chance(0.5)) {
            continue;
        }
        double h = rng.Range(60, 110), w = h * rng.Range(1.4, 2.0);
        if (fits(s.x - w * 0.65, s.y - h * 1.25, w * 1.3, h * 1.25 + 30, nullptr)) {
            add(s.x, s.y, w, h, false);
            --decoys;
        }
    }
}

bool Overlaps(const ForegroundProp& p, const PlacedCat& c) {
    return p.x < c.cx + c.w / 2 && c.cx - c.w / 2 < p.x + p.w && p.y < c.cy + c.h / 2 &&
           c.cy - c.h / 2 < p.y + p.h;
}

struct AtlasSlot {
    int prop;
    int x, y, w, h; // in the atlas
    double mx, my;  // top-left on the map
};

std::vector<AtlasSlot> Pack(const Scene& scene, const std::vector<int>& props, int& atlasW,
                            int& atlasH) {
    std::vector<AtlasSlot> slots;
    for (int i : props) {
        auto& p = scene.foreground[size_t(i)];
        double x0 = std::max(0.0, std::floor(p.x)), y0 = std::max(0.0, std::floor(p.y));
        double x1 = std::min<double>(scene.background->Width(), std::ceil(p.x + p.w));
        double y1 = std::min<double>(scene.background->Height(), std::ceil(p.y + p.h));
        slots.push_back({i, 0, 0, int(x1 - x0), int(y1 - y0), x0, y0});
    }
    std::vector<AtlasSlot*> order;
    for (auto& s : slots) {
        order.push_back(&s);
    }
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->h > b->h; });
    int x = 0, y = 0, shelf = 0;
    atlasW = 4;
    for (auto* s : order) {
        if (x + s->w > ATLAS_WIDTH) {
            x = 0;
            y += shelf + 2;
            shelf = 0;
        }
        s->x = x;
        s->y = y;
        x += s->w + 2;
        shelf = std::max(shelf, s->h);
        atlasW = std::max(atlasW, x);
    }
    atlasH = std::max(4, y + shelf);
    if (atlasH > 4096) {
        throw std::runtime_error("foreground atlas taller than 4096 pixels");
    }
    return slots;
}

Json Vec3(double x, double y, double z) {
    return Json::array({x, y, z});
}

double Round3(double v) {
    return std::round(v * 1000) / 1000;
}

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
    if (!rect.is_null()) {
        s["rect"] = std::move(rect);
    }
    s["pixelsPerUnit"] = Round3(ppu);
    s["pivot"] = Json::array({0.5, 0.5});
    return s;
}

} // namespace

std::string LevelPlan::Describe() const {
    std::ostringstream s;
    s << number << '|' << path << '|' << legendary << '|' << theme << '|' << variant << '|' << seed
      << '|' << width << 'x' << height << '|' << catCount << '|' << catMinPx << '|' << catMaxPx
      << '|' << hiddenShare << '|' << camoShare << '|' << visibleShare << '|' << blackCount << '|'
      << guided << '|' << coverShare;
    return s.str();
}

LevelPlan PlanLevel(int number, int totalLevels, const std::string& path, bool legendary) {
    LevelPlan p;
    p.number = number;
    p.path = path;
    p.name = path.substr(path.find_last_of('/') + 1);
    p.legendary = legendary;
    const auto& themes = Themes();
    p.theme = themes[size_t(number - 1) % themes.size()];
    p.variant = (number * 3 + (number - 1) / int(themes.size())) % 12;
    p.seed = uint64_t(number) * 7919 + 17;
    double t = totalLevels > 1 ? double(number - 1) / (totalLevels - 1) : 0;
    if (number <= 6) {
        p.width = 2400;
        p.height = 3200;
    } else if (number <= 20) {
        p.width = 2700;
        p.height = 3600;
    }
    p.catCount = number == 1 ? 10 : int(std::lround(Lerp(7, 20, std::pow(t, 0.85))));
    if (legendary) {
        p.catCount = std::max(8, p.catCount - 2);
    }
    p.catMaxPx = Lerp(235, 150, t);
    p.catMinPx = Lerp(185, 110, t);
    p.hiddenShare = Lerp(0.3, 0.72, t);
    p.camoShare = Lerp(0.15, 0.8, t);
    p.visibleShare = Lerp(0.62, 0.38, t);
    p.coverShare = number == 1 ? 0.2 : Lerp(0.3, 0.9, std::sqrt(t));
    p.blackCount = number == 1 ? 1 : 1 + int(t * 2.6);
    p.guided = number == 1;
    return p;
}

std::string CatSpritePath(const std::string& pose, const std::string& coat, bool faceLeft) {
    return "Sprites/Cats/" + pose + "_" + coat + (faceLeft ? "_L" : "_R");
}

void BuildCatSprite(const std::string& pose, const std::string& coat, bool faceLeft,
                    const std::filesystem::path& out) {
    Pose p = Pose::Sit;
    for (auto& info : CatPainter::Poses()) {
        if (info.name == pose) {
            p = info.pose;
        }
    }
    const PoseInfo& info = CatPainter::InfoOf(p);
    int w = int((info.width + 2 * SPRITE_PAD) * CAT_SPRITE_SCALE);
    int h = int((info.height + 2 * SPRITE_PAD) * CAT_SPRITE_SCALE);
    Image img(w, h);
    cairo_scale(img.Cr(), CAT_SPRITE_SCALE, CAT_SPRITE_SCALE);
    cairo_translate(img.Cr(), SPRITE_PAD, SPRITE_PAD);
    bool closed = (Rng::Hash(pose + coat) % 4) == 0;
    CatPainter::Draw(img.Cr(), p, CatPainter::CoatNamed(coat), faceLeft, closed);
    img.WritePng(out / (CatSpritePath(pose, coat, faceLeft) + ".png"));
}

void BuildLevel(const LevelPlan& plan, const std::filesystem::path& out) {
    SceneRequest request{plan.theme, plan.width,   plan.height,
                         plan.seed,  plan.variant, plan.legendary};
    Scene scene = BuildScene(request);
    Rng rng(plan.path, plan.seed);
    std::vector<PlacedCat> cats = PlaceCats(plan, scene, rng);
    AddCovers(plan, scene, cats, rng);

    std::vector<int> inFront;
    for (size_t i = 0; i < scene.foreground.size(); ++i) {
        for (auto& c : cats) {
            if (Overlaps(scene.foreground[i], c)) {
                inFront.push_back(int(i));
                (*scene.inAtlas)[i] = 1;
                break;
            }
        }
    }
    if (inFront.empty() && !scene.foreground.empty()) {
        inFront.push_back(0);
        (*scene.inAtlas)[0] = 1;
    }
    FinishBackground(scene);
    const std::string mapPath = "Maps/" + plan.name;
    const std::string fgPath = "Maps/" + plan.name + "_fg";
    scene.background->WritePng(out / (mapPath + ".png"));

    int atlasW = 4, atlasH = 4;
    std::vector<AtlasSlot> slots = Pack(scene, inFront, atlasW, atlasH);
    Image atlas(atlasW, atlasH);
    for (auto& s : slots) {
        cairo_t* cr = atlas.Cr();
        cairo_save(cr);
        cairo_rectangle(cr, s.x, s.y, s.w, s.h);
        cairo_clip(cr);
        cairo_translate(cr, s.x - s.mx, s.y - s.my);
        scene.foreground[size_t(s.prop)].draw(cr);
        cairo_restore(cr);
    }
    atlas.WritePng(out / (fgPath + ".png"));

    const double W = plan.width, H = plan.height;
    auto worldX = [&](double px) { return (px - W / 2) / PIXELS_PER_UNIT; };
    auto worldY = [&](double py) { return (H / 2 - py) / PIXELS_PER_UNIT; };
    const std::string material = plan.legendary ? "grey" : "default";

    Json map = Object("Map", 0, 0, Json::array({Renderer(mapPath, -1, material)}));
    if (!slots.empty()) {
        auto centreOf = [&](const AtlasSlot& s) {
            return std::pair{worldX(s.mx + s.w / 2.0), worldY(s.my + s.h / 2.0)};
        };
        auto [fx, fy] = centreOf(slots[0]);
        auto propObject = [&](size_t i, double x, double y) {
            auto& s = slots[i];
            Json rect = Json::array({s.x, s.y, s.w, s.h});
            return Object(i == 0 ? "Foreground" : "Prop_" + std::to_string(i), x, y,
                          Json::array({Renderer(SpriteRef(fgPath, rect, PIXELS_PER_UNIT),
                                                100 + int(i), material)}));
        };
        Json fg = propObject(0, fx, fy);
        for (size_t i = 1; i < slots.size(); ++i) {
            auto [px, py] = centreOf(slots[i]);
            fg["children"].push_back(propObject(i, Round3(px - fx), Round3(py - fy)));
        }
        map["children"].push_back(std::move(fg));
    }
    Json level = Object(plan.name, 0, 0, Json::array({Json{{"type", "Level"}}}));
    level["children"].push_back(std::move(map));
    std::vector<size_t> depthRank(cats.size());
    for (size_t i = 0; i < cats.size(); ++i) {
        depthRank[i] = size_t(std::count_if(cats.begin(), cats.end(),
                                            [&](auto& o) { return o.spotY < cats[i].spotY; }));
    }
    for (size_t i = 0; i < cats.size(); ++i) {
        const PlacedCat& c = cats[i];
        const std::string poseName = CatPainter::InfoOf(c.pose).name;
        Json sprite = SpriteRef(CatSpritePath(poseName, c.coat, c.faceLeft), nullptr,
                                PIXELS_PER_UNIT / c.k * CAT_SPRITE_SCALE);
        Json catObject{{"type", "CatObject"}, {"id", int(i + 1)}, {"isBlack", c.coat == "black"}};
        level["children"].push_back(
            Object(std::to_string(i + 1), worldX(c.cx), worldY(c.cy),
                   Json::array({Renderer(std::move(sprite), 1 + int(depthRank[i]), material),
                                std::move(catObject)})));
    }
    std::filesystem::path file = out / (plan.path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << level.dump(1) << "\n";
}

} // namespace contentgen
