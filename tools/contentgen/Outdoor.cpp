/*
 * Paints and populates the outdoor scenes: beach, street, park, autumn, garden and snow.
 * BuildOutdoor takes a palette and horizon from StyleOf, then paints sky, ground, houses, path and
 * pond straight onto the canvas, so their call order decides what covers what. Trees and scattered
 * items go to the kit instead, as paint callbacks together with blocked rectangles and spots for
 * cats. Placement draws from the single Rng the kit holds, so adding or removing one draw shifts
 * whatever is placed after it.
 */
#include "Props.h"
#include "SceneKit.h"

#include <cmath>

namespace contentgen {

namespace {

// Height of a carriageway without its 24-unit kerbs. A road is stored as the y of its upper edge,
// and painting, blocking and the grid in BuildOutdoor add this height to find the lower edge, so
// they have to share the value.
constexpr double ROAD_H = 450;

// Colours for one scene, filled by StyleOf and read by the painters. Some fields change role with
// the theme: groundDark is the road surface on a street but grains and ripples on a beach, and
// stone colours the path, the rocks and, in snow, the drifts.
struct OutdoorStyle {
    Rgb skyTop, skyBottom, ground, groundDark, leaf, accent, accent2, wood, stone;
    double horizon; // fraction of the height where the ground starts
};

// Uses its own Rng, seeded from theme and variant, so palette draws do not disturb the placement
// draws of kit.Random(). Shared defaults come first and the theme branch then replaces some of
// them. A new branch has to set ground, groundDark and horizon, which nothing before the branches
// fills in.
OutdoorStyle StyleOf(const SceneRequest& r) {
    Rng rng(r.theme, uint64_t(r.variant) * 77 + 5);
    static const char* leaves[] = {"#5f9e45", "#4f8f3f", "#74a84a", "#3f8a5a"};
    static const char* accents[] = {"#e25d6a", "#f2b642", "#9b6fd1", "#f08a4b", "#5aa8e2"};
    OutdoorStyle s;
    // Skies and seasons change from level to level of a theme.
    static const char* skyTops[] = {"#6fb8ea", "#8fc4e8", "#a9b8c8", "#5aa0dc"};
    static const char* skyBottoms[] = {"#d6eefa", "#f6e3c0", "#e4e8ea", "#cfe6f5"};
    // Dividing by 2 keeps one sky for two neighbouring variants while leaf and accent move on with
    // each: variants 6 and 7 both use entry 3. Night ignores the variant.
    s.skyTop = r.night ? Rgb::Hex("#2e3a78") : Rgb::Hex(skyTops[(r.variant / 2) % 4]);
    s.skyBottom = r.night ? Rgb::Hex("#e98f6f") : Rgb::Hex(skyBottoms[(r.variant / 2) % 4]);
    s.leaf = Rgb::Hex(leaves[r.variant % 4]);
    s.accent = Rgb::Hex(accents[r.variant % 5]);
    // The step of 2 in a list of 5 keeps accent2 different from accent: variant 4 gives entries 4
    // and 1.
    s.accent2 = Rgb::Hex(accents[(r.variant + 2) % 5]);
    s.wood = Rgb::Hex("#b07a4f").Mix(Rgb::Hex("#d9b48a"), rng.Range(0, 0.6));
    s.stone = Rgb::Hex("#a7a39a").Mix(Rgb::Hex("#c9b9a0"), rng.Range(0, 1));
    if (r.theme == "beach") {
        s.ground = Rgb::Hex("#f1d9a6").Mix(Rgb::Hex("#e8c98f"), rng.Range(0, 1));
        s.groundDark = s.ground.Shade(0.85);
        s.horizon = 0.3;
    } else if (r.theme == "street") {
        static const char* paving[] = {"#c9c2b8", "#d8c7ad", "#b9bec4", "#d4b59c", "#c2c6b0"};
        s.ground = Rgb::Hex(paving[r.variant % 5]).Mix(Rgb::Hex("#d8c7ad"), rng.Range(0, 0.4));
        s.groundDark = Rgb::Hex("#6d6e74");
        s.horizon = 0.12;
    } else if (r.theme == "autumn") {
        // Fallen leaves over the lawn and trees in reds and golds: ginger cats vanish here.
        static const char* lawns[] = {"#b9a25a", "#c49c55", "#a99a58", "#bf9a5a"};
        static const char* crowns[] = {"#d0702a", "#c9542a", "#e0a030", "#b8602a"};
        s.ground = Rgb::Hex(lawns[r.variant % 4]).Mix(Rgb::Hex("#b5a060"), rng.Range(0, 0.3));
        s.leaf = Rgb::Hex(crowns[r.variant % 4]);
        s.groundDark = s.ground.Shade(0.8);
        s.horizon = 0.14;
        // The guard keeps the night sky chosen above; without it an autumn night would get these
        // pale day colours. The snow branch does the same.
        if (!r.night) {
            s.skyTop = Rgb::Hex("#8fb4d8");
            s.skyBottom = Rgb::Hex("#f3dcb8");
        }
    } else if (r.theme == "snow") {
        // A snowed-in village: white and silver cats vanish here, drifts hide the rest.
        s.ground = Rgb::Hex("#eef2f6").Mix(Rgb::Hex("#dde6ef"), rng.Range(0, 0.6));
        s.groundDark = Rgb::Hex("#b9c6d4");
        s.leaf = Rgb::Hex("#3f6f5a");
        // Replaces the drawn stone colour, so in this theme the path, rocks and snowdrifts come
        // out snowy without code of their own.
        s.stone = Rgb::Hex("#e2e9f1");
        s.horizon = 0.1;
        if (!r.night) {
            s.skyTop = Rgb::Hex("#9fb4cc");
            s.skyBottom = Rgb::Hex("#e6edf4");
        }
    } else {
        static const char* lawns[] = {"#8cc05a", "#79b04f", "#b5b865", "#a9c76a"};
        static const char* seasonLeaves[] = {"#5f9e45", "#3f8a5a", "#d08a3a", "#74a84a"};
        // The park runs one season ahead of the garden, so the same variant looks different in the
        // two themes: variant 3 is season 3 in a garden and season 0 in a park.
        int season = (r.variant + (r.theme == "park" ? 1 : 0)) % 4;
        s.ground = Rgb::Hex(lawns[season]).Mix(Rgb::Hex("#a9c76a"), rng.Range(0, 0.4));
        // The orange season takes a smaller mix of the variant's leaf colour, which comes from a
        // list of greens.
        s.leaf = Rgb::Hex(seasonLeaves[season]).Mix(s.leaf, season == 2 ? 0.2 : 0.5);
        s.groundDark = s.ground.Shade(0.82);
        s.horizon = r.theme == "park" ? 0.16 : 0.1;
    }
    return s;
}

// Fills from the top edge down to bottom, then adds stars and moon or a sun, and clouds last so
// that they can pass in front. Positions scale with bottom, so a low horizon squeezes the sky
// rather than pushing things below it. The ground painters run afterwards and cover the lower
// strip.
void PaintSky(SceneKit& kit, const OutdoorStyle& st, double bottom) {
    cairo_t* cr = kit.Cr();
    double w = kit.Request().width;
    cairo_rectangle(cr, 0, 0, w, bottom);
    LinearFill(cr, 0, 0, st.skyTop, 0, bottom, st.skyBottom);
    cairo_fill(cr);
    Rng& rng = kit.Random();
    if (kit.Request().night) {
        // Stars stay in the upper 70% of the sky. cairo_fill clears the path after each one;
        // otherwise the next arc would be joined to the last by a line.
        for (int i = 0; i < 80; ++i) {
            cairo_arc(cr, rng.Range(0, w), rng.Range(0, bottom * 0.7), rng.Range(1.5, 4), 0,
                      2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 0.9, rng.Range(0.4, 0.9));
            cairo_fill(cr);
        }
        cairo_arc(cr, w * 0.8, bottom * 0.25, 70, 0, 2 * M_PI);
        Rgb::Hex("#fdf3c4").Set(cr);
        cairo_fill(cr);
    } else {
        cairo_arc(cr, w * 0.82, bottom * 0.3, 90, 0, 2 * M_PI);
        Rgb::Hex("#fff2a8").Set(cr);
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) {
        props::Cloud(cr, rng.Range(0, w), rng.Range(bottom * 0.15, bottom * 0.6),
                     rng.Range(0.8, 1.6), kit.Request().night ? 0.25 : 0.85, rng.Next());
    }
}

// Lays a gradient, then broad soft patches, then fallen leaves in autumn, then blades of grass,
// each over the one before. Leaves and blades are counted by area, so density stays the same on
// any canvas size: a 1000 by 2000 field gets 500 leaves and 2222 blades.
void PaintGrass(SceneKit& kit, const OutdoorStyle& st, double top) {
    cairo_t* cr = kit.Cr();
    double w = kit.Request().width, h = kit.Request().height;
    cairo_rectangle(cr, 0, top, w, h - top);
    LinearFill(cr, 0, top, st.ground.Shade(0.92), 0, h, st.ground.Light(0.06));
    cairo_fill(cr);
    Rng& rng = kit.Random();
    for (int i = 0; i < 26; ++i) {
        Blob(cr, rng.Range(0, w), rng.Range(top, h), rng.Range(150, 400), rng.Range(80, 200), 8,
             0.2, rng.Next());
        (rng.Chance(0.5) ? st.ground.Light(0.08) : st.groundDark).Set(cr, 0.35);
        cairo_fill(cr);
    }
    const std::string& theme = kit.Request().theme;
    if (theme == "autumn") {
        static const char* tones[] = {"#d9652a", "#e8a234", "#b8442a", "#c98a3a"};
        for (int i = 0; i < int(w * (h - top) / 4000); ++i) {
            Ellipse(cr, rng.Range(0, w), rng.Range(top + 10, h), rng.Range(7, 12), rng.Range(4, 6));
            Rgb::Hex(tones[rng.Next() % 4]).Set(cr, 0.8);
            cairo_fill(cr);
        }
    }
    // Snow lies smooth: no blades of grass through it.
    int blades = theme == "snow" ? 0 : int(w * (h - top) / 900);
    cairo_set_line_width(cr, 3);
    for (int i = 0; i < blades; ++i) {
        // The root stays at least 10 below top and the blade reaches 10 to 22 upwards, so the
        // field's upper edge looks slightly ragged instead of ruled.
        double x = rng.Range(0, w), y = rng.Range(top + 10, h);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Range(-6, 6), y - rng.Range(10, 22));
        (rng.Chance(0.5) ? st.groundDark.Shade(0.9) : st.ground.Light(0.2)).Set(cr, 0.7);
        cairo_stroke(cr);
    }
}

// Builds one winding centre line and strokes it three times, from wide to narrow, to get border,
// joint colour and slabs. The x values are fractions of the width, so the middle of the path stays
// between 20% and 80% of the canvas.
void PaintPath(SceneKit& kit, const OutdoorStyle& st, double top) {
    cairo_t* cr = kit.Cr();
    Rng& rng = kit.Random();
    double w = kit.Request().width, h = kit.Request().height;
    double x = w * rng.Range(0.3, 0.7);
    cairo_move_to(cr, x, top);
    // Each 600-unit piece leaves and arrives vertically, because its control points share x with
    // the end points, so pieces join without a kink. Running to h + 200 carries the path past the
    // lower edge: with top 500 and h 2000 the pieces start at 500, 1100 and 1700 and end at 2300.
    for (double y = top; y < h + 200; y += 600) {
        double nx = w * rng.Range(0.2, 0.8);
        cairo_curve_to(cr, x, y + 300, nx, y + 300, nx, y + 600);
        x = nx;
    }
    cairo_set_line_width(cr, 230);
    st.stone.Shade(0.8).Set(cr);
    // The preserving stroke keeps the path for the next two passes. Widths 230, 210 and 200 leave
    // a rim of 10 and then 5 on each side.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 210);
    st.stone.Light(0.15).Set(cr);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 200);
    double dash[] = {60, 14};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    st.stone.Set(cr);
    cairo_stroke(cr);
    // Dash and cap belong to the shared context, so they are put back here; later strokes would
    // otherwise come out broken or square-ended.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

// Paints sea, ripples, sand, foam and grains in that order. The sea runs 40 below top and the sand
// then covers the excess, so no gap opens between them. With top at 600 the sea starts at 240 and
// is painted to 640, while the sand begins at 600.
void PaintBeachBands(SceneKit& kit, const OutdoorStyle& st, double top) {
    cairo_t* cr = kit.Cr();
    double w = kit.Request().width, h = kit.Request().height;
    double seaTop = top * 0.4;
    cairo_rectangle(cr, 0, seaTop, w, top - seaTop + 40);
    LinearFill(cr, 0, seaTop, Rgb::Hex("#2f7fb5"), 0, top, Rgb::Hex("#5fc2d6"));
    cairo_fill(cr);
    Rng& rng = kit.Random();
    for (int i = 0; i < 60; ++i) {
        double x = rng.Range(0, w), y = rng.Range(seaTop + 20, top - 20);
        cairo_move_to(cr, x - 40, y);
        cairo_curve_to(cr, x - 15, y - 10, x + 15, y - 10, x + 40, y);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_rectangle(cr, 0, top, w, h - top);
    LinearFill(cr, 0, top, st.ground.Shade(0.95), 0, h, st.ground.Light(0.08));
    cairo_fill(cr);
    cairo_move_to(cr, 0, top + 20);
    // The lower edge of the foam is a sine of height 16 around top + 20, so it stays between top +
    // 4 and top + 36. The straight upper edge lies at top - 20, which makes the band cover the
    // hard line between sea and sand.
    for (double x = 0; x <= w; x += 100) {
        cairo_line_to(cr, x, top + 20 + std::sin(x / 130) * 16);
    }
    cairo_line_to(cr, w, top - 20);
    cairo_line_to(cr, 0, top - 20);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    for (int i = 0; i < 1600; ++i) {
        cairo_arc(cr, rng.Range(0, w), rng.Range(top, h), rng.Range(1.5, 3.5), 0, 2 * M_PI);
        st.groundDark.Set(cr, 0.5);
        cairo_fill(cr);
    }
    for (int i = 0; i < 40; ++i) {
        double x = rng.Range(0, w), y = rng.Range(top + 100, h);
        cairo_move_to(cr, x - 80, y);
        cairo_curve_to(cr, x - 30, y - 14, x + 30, y - 14, x + 80, y);
        st.groundDark.Set(cr, 0.5);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
}

// Paves the ground, then lays the roads over it. Each entry of roads is the upper edge of a road
// across the full width; the kerbs lie outside that band, 24 above and 24 below.
void PaintStreetBands(SceneKit& kit, const OutdoorStyle& st, double top,
                      std::vector<double>& roads) {
    cairo_t* cr = kit.Cr();
    double w = kit.Request().width, h = kit.Request().height;
    cairo_rectangle(cr, 0, top, w, h - top);
    st.ground.Set(cr);
    cairo_fill(cr);
    for (double y = top; y < h; y += 80) {
        // Odd rows shift by half a slab to break the vertical joints: y = 400 is row 5, so it
        // starts at x = 40. Slabs of 76 on a pitch of 80 leave joints of 4 in the ground colour,
        // and they collect in one path that is filled once.
        for (double x = (int(y / 80) % 2) * 40; x < w; x += 80) {
            cairo_rectangle(cr, x + 2, y + 2, 76, 76);
        }
    }
    st.ground.Light(0.07).Set(cr);
    cairo_fill(cr);
    for (double ry : roads) {
        cairo_rectangle(cr, 0, ry, w, ROAD_H);
        LinearFill(cr, 0, ry, st.groundDark.Shade(0.9), 0, ry + ROAD_H, st.groundDark);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, ry - 24, w, 24);
        cairo_rectangle(cr, 0, ry + ROAD_H, w, 24);
        Rgb::Hex("#9a9690").Set(cr);
        cairo_fill(cr);
        for (double x = 40; x < w; x += 260) {
            cairo_rectangle(cr, x, ry + ROAD_H / 2 - 9, 140, 18);
        }
        Rgb::Hex("#f2efe6").Set(cr);
        cairo_fill(cr);
    }
}

// Places one scattered item of the theme with its spots.
void ScatterItem(SceneKit& kit, const OutdoorStyle& st, double x, double y) {
    // One roll picks the kind of item from cumulative limits, so a kind's share is the gap between
    // its limit and the one before. Paint callbacks capture by value, since they may run after
    // these locals are gone, and they get a seed instead of the shared Rng, so painting takes no
    // placement draws.
    Rng& rng = kit.Random();
    const std::string& theme = kit.Request().theme;
    bool night = kit.Request().night;
    double roll = rng.Unit();
    uint64_t seed = rng.Next();
    // Adds a place on open ground. The callers below leave host at -1, as such a place does not
    // belong to the object beside it.
    auto open = [&](double ox, double oy, double maxH, int host = -1) {
        kit.AddSpot({Spot::Open, ox, oy, maxH, 0, false}, host);
    };
    if (theme == "beach") {
        // This chance is separate from roll, so the limits below split the remaining 86%: an
        // umbrella comes up in 0.18 * 0.86, about 15% of the items.
        if (rng.Chance(0.14)) {
            double gw = rng.Range(200, 300), gh = rng.Range(130, 180);
            Rgb leaf = Rgb::Hex("#a9b35e").Mix(st.ground, 0.3);
            kit.AddHider(x, y, gw, gh, gh * 0.7, gh * 1.5,
                         [=](cairo_t* c) { props::GrassTuft(c, x, y, gw, gh, leaf, seed); });
            return;
        }
        if (roll < 0.18) {
            double s = rng.Range(0.8, 1.1);
            static const char* canopy[] = {"#e25d6a", "#5aa8e2", "#f2b642", "#6fbf73", "#9b6fd1"};
            Rgb a = Rgb::Hex(canopy[rng.Next() % 5]), b = Rgb::Hex("#fbf6ea");
            int id = kit.NewId();
            kit.Stand(x - 30, 60, y);
            kit.Depth().Add(y, [=](cairo_t* c) { props::Umbrella(c, x, y, s, a, b); });
            // Only the canopy is blocked, from y - 390 to y - 260 at scale 1, matching the
            // drawing. The ground under it stays free for the shadow spot, which carries the same
            // id as the block to tie both to one umbrella.
            kit.Block(x - 230 * s, y - 390 * s, 460 * s, 130 * s, y, id);
            kit.AddSpot({Spot::Shadow, x + 40 * s, y - 6, 150 * s, 0, true}, id);
        } else if (roll < 0.32) {
            double s = rng.Range(0.9, 1.2);
            Rgb a = st.accent2, b = Rgb::Hex("#fff8e6");
            // A towel lies flat, so its depth key is 200 less than y. That puts it behind the spot
            // on it, which is at most 60 above y.
            kit.Depth().Add(y - 200, [=](cairo_t* c) { props::Towel(c, x, y, s, a, b); });
            open(x, y - 50 * s, 160 * s);
        } else if (roll < 0.5) {
            double s = rng.Range(0.8, 1.1);
            Rgb sand = st.ground.Shade(0.92);
            kit.AddHider(x, y, 220 * s, 230 * s, 110 * s, 240 * s,
                         [=](cairo_t* c) { props::SandCastle(c, x, y, s, sand); });
        } else if (roll < 0.64) {
            double rw = rng.Range(180, 280), rh = rw * rng.Range(0.5, 0.7);
            Rgb stone = st.stone;
            kit.AddHider(x, y, rw, rh, rh * 0.7, rh * 1.7,
                         [=](cairo_t* c) { props::Rock(c, x, y, rw, rh, stone, seed); });
        } else if (roll < 0.74) {
            double s = rng.Range(0.9, 1.2);
            int id = kit.NewId();
            kit.Depth().Add(y, [=](cairo_t* c) { props::PalmTree(c, x, y, s, seed); });
            // The block covers the trunk alone, 80 wide, and leaves out the fronds, so the ground
            // beneath them can still be used.
            kit.Block(x - 40, y - 520 * s, 80, 520 * s, y, id);
            kit.AddSpot({Spot::Shadow, x + 90 * s, y + 4, 150, 0, false}, id);
        } else if (roll < 0.84) {
            double s = rng.Range(0.8, 1.1);
            Rgb c = st.accent;
            kit.AddHider(x, y, 120 * s, 120 * s, 80 * s, 170 * s,
                         [=](cairo_t* cc) { props::Bucket(cc, x, y, s, c); });
        } else if (roll < 0.92) {
            double r = rng.Range(45, 65);
            Rgb a = st.accent, b = Rgb::Hex("#ffffff");
            kit.Stand(x - r, 2 * r, y);
            kit.Depth().Add(y, [=](cairo_t* c) { props::Ball(c, x, y, r, a, b); });
            // The spot scales with the ball: at radius 50 it lies 120 to the right, 70 clear of
            // the ball's edge.
            open(x + r * 2.4, y, 190);
        } else {
            double bw = rng.Range(300, 420);
            Rgb leaf = Rgb::Hex("#9cb85a");
            kit.AddHider(x, y, bw, bw * 0.45, bw * 0.3, bw * 0.6,
                         [=](cairo_t* c) { props::Bush(c, x, y, bw, bw * 0.45, leaf, seed); });
        }
        return;
    }
    if (theme == "street") {
        if (roll < 0.14) {
            double s = rng.Range(0.9, 1.1);
            Rgb c = rng.Chance(0.5) ? Rgb::Hex("#4f8a5a") : Rgb::Hex("#5a6f8a");
            // Half the bins are hiders; the others are solid and get a spot on top instead. The
            // block is the size of the lid and full height, 128 by 168 at scale 1, and the spot
            // sits 2 below the top of the lid.
            if (rng.Chance(0.5)) {
                kit.AddHider(x, y, 130 * s, 170 * s, 110 * s, 200 * s,
                             [=](cairo_t* cc) { props::Bin(cc, x, y, s, c); });
            } else {
                int id = kit.NewId();
                kit.Depth().Add(y, [=](cairo_t* cc) { props::Bin(cc, x, y, s, c); });
                kit.Block(x - 64 * s, y - 168 * s, 128 * s, 168 * s, y, id);
                kit.AddSpot({Spot::Peek, x, y - 166 * s, 120, 0, false}, id);
            }
        } else if (roll < 0.27) {
            double cw = rng.Range(150, 220), ch = cw * rng.Range(0.7, 1.0);
            Rgb wood = st.wood;
            if (rng.Chance(0.6)) {
                kit.AddHider(x, y, cw, ch, ch * 0.75, ch * 1.6,
                             [=](cairo_t* c) { props::Crate(c, x, y, cw, ch, wood); });
            } else {
                int id = kit.NewId();
                kit.Depth().Add(y, [=](cairo_t* c) { props::Crate(c, x, y, cw, ch, wood); });
                kit.Block(x - cw / 2, y - ch, cw, ch, y, id);
                kit.AddSpot({Spot::Top, x, y - ch, 150, 0, false}, id);
            }
        } else if (roll < 0.38) {
            double s = rng.Range(0.85, 1.0);
            // The chance gives a mix factor of exactly 1 or 0, so a pot takes one colour or the
            // other and never a blend.
            Rgb pot = Rgb::Hex("#c4683f").Mix(Rgb::Hex("#5a6f7a"), rng.Chance(0.3) ? 1 : 0),
                leaf = st.leaf;
            kit.AddHider(x, y, 150 * s, 300 * s, 150 * s, 230 * s,
                         [=](cairo_t* c) { props::Pot(c, x, y, s, pot, leaf, seed); });
        } else if (roll < 0.48) {
            double s = rng.Range(0.85, 1.0);
            int id = kit.NewId();
            Rgb wood = st.wood;
            kit.Depth().Add(y, [=](cairo_t* c) { props::Bench(c, x, y, s, wood); });
            kit.Block(x - 180 * s, y - 250 * s, 360 * s, 250 * s, y, id);
            // One id joins the block with two places: one on the ground under the seat and one at
            // y - 92 * s, just above the seat that props::Bench draws from y - 90 * s.
            kit.AddSpot({Spot::Shadow, x, y - 4, 80 * s, 0, true}, id);
            kit.AddSpot({Spot::Top, x + rng.Range(-80, 80), y - 92 * s, 150, 0, false}, id);
        } else if (roll < 0.55) {
            double s = rng.Range(0.9, 1.1);
            int id = kit.NewId();
            kit.Depth().Add(y, [=](cairo_t* c) { props::LampPost(c, x, y, s, night); });
            // The light is registered by day as well; only the drawn glow depends on night.
            kit.AddLight(x, y - 300 * s, 340 * s);
            kit.Block(x - 30, y - 480 * s, 60, 480 * s, y, id);
            open(x + 110, y, 170);
        } else if (roll < 0.63) {
            double bw = rng.Range(260, 380);
            Rgb leaf = st.leaf;
            kit.AddHider(x, y, bw, bw * 0.5, bw * 0.35, bw * 0.65,
                         [=](cairo_t* c) { props::Bush(c, x, y, bw, bw * 0.5, leaf, seed); });
        } else if (roll < 0.73) {
            // Dark bin bags: a black cat curled beside them is hard to tell apart.
            double s = rng.Range(0.9, 1.15);
            Rgb plastic = rng.Chance(0.7) ? Rgb::Hex("#2c2d33") : Rgb::Hex("#3b4a3a");
            kit.AddHider(x, y, 250 * s, 150 * s, 110 * s, 200 * s,
                         [=](cairo_t* c) { props::TrashBags(c, x, y, s, plastic, seed); });
            // An extra place beyond the bags, without a host. At scale 1 the hider reaches 125
            // from the middle and this spot lies 190 away on a random side.
            kit.AddSpot({Spot::Shadow, x + rng.Sign() * 190 * s, y + 6, 120, 0, true});
        } else if (roll < 0.82) {
            double bw = rng.Range(170, 230), bh = bw * rng.Range(0.6, 0.8);
            Rgb card = Rgb::Hex("#c99a62").Mix(Rgb::Hex("#e0c49a"), rng.Unit());
            if (rng.Chance(0.5)) {
                kit.AddHider(x, y, bw, bh, bh * 0.8, bh * 1.7,
                             [=](cairo_t* c) { props::CardboardBox(c, x, y, bw, bh, card); });
            } else {
                int id = kit.NewId();
                kit.Depth().Add(y, [=](cairo_t* c) { props::CardboardBox(c, x, y, bw, bh, card); });
                kit.Block(x - bw / 2, y - bh, bw, bh, y, id);
                kit.AddSpot({Spot::Peek, x, y - bh, 120, 0, false}, id);
            }
        } else if (roll < 0.92) {
            double pw = rng.Range(240, 340), ph = rng.Range(80, 100);
            static const char* petals[] = {"#e25d6a", "#f2b642", "#9b6fd1", "#f08a4b"};
            Rgb petal = Rgb::Hex(petals[rng.Next() % 4]), wood = st.wood.Shade(0.85),
                leaf = st.leaf;
            // The hider is 60 taller than the box because the leaves and flowers stand above its
            // rim.
            kit.AddHider(x, y, pw, ph + 60, ph + 40, ph * 2.2, [=](cairo_t* c) {
                props::Planter(c, x, y, pw, ph, wood, petal, leaf, seed);
            });
        } else {
            double s = rng.Range(0.9, 1.1);
            Rgb paint = rng.Chance(0.6) ? Rgb::Hex("#d9473f") : Rgb::Hex("#e0b53a");
            int id = kit.NewId();
            kit.Depth().Add(y, [=](cairo_t* c) { props::Hydrant(c, x, y, s, paint); });
            kit.Block(x - 40 * s, y - 150 * s, 80 * s, 150 * s, y, id);
            open(x + rng.Sign() * 150, y + 4, 170);
        }
        return;
    }
    // Garden, park, autumn and snow.
    if (theme == "snow" && roll < 0.12) {
        double s = rng.Range(0.8, 1.05);
        static const char* scarves[] = {"#d9473f", "#3f7ad9", "#e0b53a", "#5aa85a"};
        Rgb scarf = Rgb::Hex(scarves[rng.Next() % 4]);
        int id = kit.NewId();
        kit.Depth().Add(y, [=](cairo_t* c) { props::Snowman(c, x, y, s, scarf); });
        kit.Block(x - 65 * s, y - 300 * s, 130 * s, 300 * s, y, id);
        open(x + rng.Sign() * 150, y + 4, 170);
        return;
    }
    // Takes autumn rolls below 0.22 and returns, which is why the grass tufts further down do not
    // appear in autumn.
    if (theme == "autumn" && roll < 0.22) {
        double lw = rng.Range(220, 340), lh = lw * rng.Range(0.38, 0.48);
        Rgb leaf = st.leaf;
        kit.AddHider(x, y, lw, lh, lh * 0.75, lh * 1.8,
                     [=](cairo_t* c) { props::LeafPile(c, x, y, lw, lh, leaf, seed); });
        return;
    }
    if (theme == "snow" && roll >= 0.3 && roll < 0.45) {
        // Snowdrifts instead of flower beds.
        double rw = rng.Range(200, 300), rh = rw * rng.Range(0.4, 0.55);
        Rgb snow = st.stone;
        kit.AddHider(x, y, rw, rh, rh * 0.7, rh * 1.6,
                     [=](cairo_t* c) { props::Rock(c, x, y, rw, rh, snow, seed); });
        return;
    }
    if (roll < 0.1 && theme != "snow") {
        double gw = rng.Range(200, 300), gh = rng.Range(130, 180);
        Rgb leaf = st.ground.Mix(st.leaf, 0.5).Shade(0.9);
        kit.AddHider(x, y, gw, gh, gh * 0.7, gh * 1.5,
                     [=](cairo_t* c) { props::GrassTuft(c, x, y, gw, gh, leaf, seed); });
        return;
    }
    // Stretches the range from 0.1 to 1 back to 0 to 1, so the limits below read as shares of what
    // is left: 0.55 becomes 0.5, a pot. The result cannot be negative, as lower rolls have
    // returned above, in snow through the snowman.
    roll = (roll - 0.1) / 0.9;
    if (roll < 0.3) {
        double bw = rng.Range(260, 420);
        Rgb leaf = st.leaf.Mix(Rgb::Hex("#3f7a3a"), rng.Range(0, 0.5));
        kit.AddHider(x, y, bw, bw * 0.55, bw * 0.38, bw * 0.7,
                     [=](cairo_t* c) { props::Bush(c, x, y, bw, bw * 0.55, leaf, seed); });
    } else if (roll < 0.45) {
        double fw = rng.Range(260, 420), fh = rng.Range(120, 180);
        Rgb petal = rng.Chance(0.5) ? st.accent : st.accent2;
        // The bed is flat, so its key is the back edge, y - fh. The spot at 30% of its depth from
        // the front then counts as nearer and is not covered by the flowers.
        kit.Depth().Add(y - fh, [=](cairo_t* c) {
            Ellipse(c, x, y - fh / 2, fw / 2 + 20, fh / 2 + 10);
            Rgb::Hex("#7a5a3f").Set(c, 0.8);
            cairo_fill(c);
            props::Flowers(c, x, y, fw, fh, petal, seed);
        });
        open(x, y - fh * 0.3, 170);
    } else if (roll < 0.57) {
        double s = rng.Range(0.85, 1.05);
        Rgb pot = Rgb::Hex("#c4683f").Mix(Rgb::Hex("#6f8fb0"), rng.Chance(0.3) ? 1 : 0),
            leaf = st.leaf;
        kit.AddHider(x, y, 150 * s, 300 * s, 140 * s, 220 * s,
                     [=](cairo_t* c) { props::Pot(c, x, y, s, pot, leaf, seed); });
    } else if (roll < 0.68) {
        double rw = rng.Range(170, 260), rh = rw * rng.Range(0.5, 0.7);
        Rgb stone = st.stone;
        kit.AddHider(x, y, rw, rh, rh * 0.7, rh * 1.6,
                     [=](cairo_t* c) { props::Rock(c, x, y, rw, rh, stone, seed); });
    } else if (roll < 0.8) {
        double s = rng.Range(0.9, 1.05);
        int id = kit.NewId();
        Rgb wood = st.wood;
        kit.Depth().Add(y, [=](cairo_t* c) { props::Bench(c, x, y, s, wood); });
        kit.Block(x - 180 * s, y - 250 * s, 360 * s, 250 * s, y, id);
        kit.AddSpot({Spot::Shadow, x + rng.Range(-60, 60), y - 4, 85 * s, 0, true}, id);
        kit.AddSpot({Spot::Top, x + rng.Range(-90, 90), y - 92 * s, 160, 0, false}, id);
    } else if (roll < 0.9) {
        double cw = rng.Range(150, 210), ch = cw * 0.8;
        Rgb wood = st.wood;
        int id = kit.NewId();
        kit.Depth().Add(y, [=](cairo_t* c) { props::Crate(c, x, y, cw, ch, wood); });
        kit.Block(x - cw / 2, y - ch, cw, ch, y, id);
        kit.AddSpot({Spot::Peek, x, y - ch, 120, 0, false}, id);
    } else {
        double s = rng.Range(0.9, 1.1);
        // Park, autumn and any night scene get a lamp; a garden or snow scene by day gets a
        // bucket. Either way the open spot lies 120 to the left.
        if (theme == "park" || theme == "autumn" || night) {
            int id = kit.NewId();
            kit.Depth().Add(y, [=](cairo_t* c) { props::LampPost(c, x, y, s, night); });
            kit.AddLight(x, y - 300 * s, 340 * s);
            kit.Block(x - 30, y - 480 * s, 60, 480 * s, y, id);
        } else {
            Rgb c = st.accent2;
            kit.AddHider(x, y, 120 * s, 120 * s, 80 * s, 170 * s,
                         [=](cairo_t* cc) { props::Bucket(cc, x, y, s, c); });
        }
        open(x - 120, y, 170);
    }
}

// Places one scattered item; when its ground is taken it tries twice a little to the side, then
// leaves the place empty.
void PlaceItem(SceneKit& kit, const OutdoorStyle& st, double x, double y) {
    Rng& rng = kit.Random();
    // The first try uses the exact place. Later shifts are measured from the original point, so
    // they do not add up to more than 130 sideways and 50 up or down. ScatterItem rolls again each
    // time, so a retry may bring a smaller kind of item that fits.
    for (int attempt = 0; attempt < 3; ++attempt) {
        double dx = attempt ? rng.Range(-130, 130) : 0, dy = attempt ? rng.Range(-50, 50) : 0;
        kit.BeginItem();
        ScatterItem(kit, st, x + dx, y + dy);
        if (kit.EndItem()) {
            return;
        }
    }
}

// Scatters trees at random rather than on the grid. The foot stays 200 from the sides and at least
// 600 below top, which leaves room for a crown that rises more than 500 above it. For an empty
// canvas share, count is 0 and nothing is drawn from the Rng.
void PlaceTrees(SceneKit& kit, const OutdoorStyle& st, double top, int count) {
    Rng& rng = kit.Random();
    double w = kit.Request().width, h = kit.Request().height;
    for (int i = 0; i < count; ++i) {
        double x = rng.Range(200, w - 200), y = rng.Range(top + 600, h - 80);
        double s = rng.Range(0.85, 1.15);
        uint64_t seed = rng.Next();
        Rgb leaf = st.leaf.Mix(Rgb::Hex("#2f6f3a"), rng.Range(0, 0.4));
        int id = kit.NewId();
        kit.BeginItem();
        bool pine = kit.Request().theme == "snow";
        kit.Depth().Add(y, [=](cairo_t* c) {
            pine ? props::Pine(c, x, y, s, leaf, seed) : props::Tree(c, x, y, s, leaf, seed);
        });
        // Two blocks follow the outline, a narrow trunk and a wide crown that overlap by 10 at
        // scale 1. The ground beside the trunk stays free for the shadow spot, while the other
        // spot sits in the lower crown, just above the top of the trunk.
        kit.Block(x - 40 * s, y - 300 * s, 80 * s, 300 * s, y, id);
        kit.Block(x - 270 * s, y - 560 * s, 540 * s, 270 * s, y, id);
        kit.AddSpot({Spot::Shadow, x + rng.Sign() * 130 * s, y + 10, 150, 0, true}, id);
        kit.AddSpot({Spot::Top, x + rng.Range(-120, 120) * s, y - 330 * s, 150, 0, false}, id);
        // The result is not used: a tree that does not fit gets no second try, unlike the items of
        // PlaceItem.
        kit.EndItem();
    }
}

// Paints a row of houses straight onto the canvas, so it has to run after the ground is painted.
// House reports its free windows through a list, and each becomes a spot. The row starts up to 100
// left of the canvas and goes on until x passes w, so houses are cut off by the edges: a width of
// 2000 takes three or four.
void HouseRow(SceneKit& kit, const OutdoorStyle& st, double baseY, double height, bool fence) {
    Rng& rng = kit.Random();
    double w = kit.Request().width;
    static const char* walls[] = {"#f2d7b6", "#e9b8a0", "#cfe0d6", "#f4e7c2", "#d8cbe6", "#bcd3e8"};
    static const char* roofs[] = {"#b4533f", "#6b4a3a", "#4f6a8a", "#8a4f5a"};
    double x = rng.Range(-100, 0);
    while (x < w) {
        double hw = rng.Range(560, 800);
        Rgb wall = Rgb::Hex(walls[rng.Next() % 6]), roof = Rgb::Hex(roofs[rng.Next() % 4]);
        double hh = height * rng.Range(0.8, 1.0);
        double cx = x + hw / 2;
        uint64_t seed = rng.Next();
        bool night = kit.Request().night;
        std::vector<Spot> windows;
        props::House(kit.Cr(), cx, baseY, hw, hh, wall, roof, night, seed, &windows);
        for (auto& s : windows) {
            kit.AddSpot(s);
        }
        x += hw + rng.Range(20, 80);
    }
    if (fence) {
        Rgb wood = Rgb::Hex("#f4efe6");
        // The fence stands 120 in front of the houses and is 140 tall, so its top lies 20 above
        // their base line and hides their feet. The five spots sit at that top edge.
        props::Fence(kit.Cr(), 0, w, baseY + 120, 140, wood);
        for (int i = 0; i < 5; ++i) {
            kit.AddSpot({Spot::Peek, rng.Range(200, w - 200), baseY + 120 - 140, 120, 0, false});
        }
    }
    (void)st;
}

} // namespace

// Paints the backdrop for the theme, places the items that belong to it, then fills the open field
// from fieldTop down: trees first, then a jittered grid, then spare open spots. Only streets fill
// roads, so the loops over it do nothing elsewhere.
Scene BuildOutdoor(const SceneRequest& request) {
    SceneKit kit(request);
    OutdoorStyle st = StyleOf(request);
    double w = request.width, h = request.height;
    double top = h * st.horizon;
    Rng& rng = kit.Random();
    std::vector<double> roads;
    double houseRow = h * 0.16;
    if (request.theme == "beach") {
        PaintSky(kit, st, top * 0.45);
        PaintBeachBands(kit, st, top);
    } else if (request.theme == "street") {
        PaintSky(kit, st, top + 200);
        // Replaces the default so that the drawn houses and the later fieldTop use the same
        // height.
        houseRow = h * rng.Range(0.14, 0.18);
        double rowH = houseRow;
        // Streets differ in how many roads cross them and where.
        double first = top + rowH + 330;
        switch (kit.Request().variant % 3) {
        case 0:
            roads = {h * rng.Range(0.42, 0.55)};
            break;
        case 1:
            roads = {first, h * rng.Range(0.6, 0.66)};
            break;
        default:
            roads = {first + rng.Range(0, 250)};
            break;
        }
        PaintStreetBands(kit, st, top + rowH, roads);
        HouseRow(kit, st, top + rowH, rowH, false);
        // Planters, bins and crates line the pavement in front of the houses and along the roads.
        for (double x = 150; x < w - 100; x += rng.Range(220, 320)) {
            PlaceItem(kit, st, x, top + rowH + rng.Range(150, 260));
            for (double ry : roads) {
                // The 120 to the right staggers the roadside items against those in front of the
                // houses, which would otherwise line up in columns.
                PlaceItem(kit, st, x + 120, ry + ROAD_H + rng.Range(180, 280));
            }
        }
    } else {
        PaintSky(kit, st, top + 100);
        bool parkLike = request.theme == "park" || request.theme == "autumn";
        bool gardenLike = request.theme == "garden" || request.theme == "snow";
        if (parkLike) {
            for (int i = 0; i < 14; ++i) {
                // Distant treetops centred on the line where the grass will start. PaintGrass runs
                // next and covers their lower halves, so this order is what makes them stand
                // behind the field.
                Blob(kit.Cr(), rng.Range(0, w), top + 60, rng.Range(150, 260), rng.Range(100, 160),
                     8, 0.15, rng.Next());
                st.leaf.Shade(0.7).Set(kit.Cr());
                cairo_fill(kit.Cr());
            }
        }
        PaintGrass(kit, st, top + 60);
        if (gardenLike) {
            HouseRow(kit, st, top + h * 0.16, h * 0.14, true);
        }
        PaintPath(kit, st, gardenLike ? top + h * 0.2 : top + 60);
        if (parkLike) {
            double px = w * rng.Range(0.3, 0.7), py = h * rng.Range(0.45, 0.7);
            double rx = rng.Range(400, 600), ry = rng.Range(220, 300);
            props::Pond(kit.Cr(), px, py, rx, ry, rng.Next());
            // The box around the pond, grown by 30, is kept free. The 1e9 stands where other
            // blocks pass their ground line; no y in the scene comes near it, so the block does
            // not depend on depth.
            kit.Block(px - rx - 30, py - ry - 30, 2 * rx + 60, 2 * ry + 60, 1e9, kit.NewId());
        }
    }
    bool gardenLike = request.theme == "garden" || request.theme == "snow";
    // The field starts below the fixed backdrop: past houses and fence in a garden or snow scene,
    // just under the house fronts on a street, and 200 below the horizon otherwise. A garden with
    // h = 3000 gives 300 + 600 + 150 = 1050.
    double fieldTop = gardenLike                  ? top + h * 0.2 + 150
                      : request.theme == "street" ? top + houseRow + 60
                                                  : top + 200;
    for (double ry : roads) {
        // Cats keep off the road.
        kit.Block(0, ry - 30, w, ROAD_H + 60, 1e9, kit.NewId());
    }
    if (request.theme != "street") {
        // Trees go in before the grid, while more of the ground is free, and the smaller items
        // have to fit round them. The count follows the area: 2000 by 3300 gives 3.
        PlaceTrees(kit, st, fieldTop - 300, request.theme == "beach" ? 0 : int(w * h / 2.2e6));
    }
    const double cellW = 340, cellH = 270;
    for (double y = fieldTop + cellH; y < h - 60; y += cellH) {
        for (double x = cellW / 2; x < w; x += cellW) {
            double jy = y + rng.Range(-60, 60);
            double road = -1;
            for (double ry : roads) {
                // The margin is 40 above a road and 80 below it, since items rise upwards from
                // their base line and one standing just below would reach over the road. For a
                // road at 1000, jy from 960 to 1530 counts as on it; -1 means no road.
                road = jy > ry - 40 && jy < ry + ROAD_H + 80 ? ry : road;
            }
            if (road >= 0) {
                // A road cell holds a car with a chance of 18% and otherwise stays empty. The
                // upper half maps to a base line of road + 210 and the lower to road + 430, so
                // cars keep to two lanes whatever the jitter.
                if (rng.Chance(0.18)) {
                    double cx = x + rng.Range(-80, 80),
                           cy = jy < road + ROAD_H / 2 ? road + 210 : road + ROAD_H - 20;
                    static const char* cars[] = {"#d9534f", "#5b8fd9", "#f0c24b", "#6fbf73",
                                                 "#e8e4dc"};
                    Rgb body = Rgb::Hex(cars[rng.Next() % 5]);
                    double s = rng.Range(0.85, 1.0);
                    int id = kit.NewId();
                    kit.BeginItem();
                    kit.Depth().Add(cy, [=](cairo_t* c) { props::Car(c, cx, cy, s, body); });
                    kit.Block(cx - 285 * s, cy - 250 * s, 570 * s, 250 * s, cy, id);
                    kit.EndItem();
                }
                continue;
            }
            // About one cell in six gets only an open place, which leaves gaps between the items.
            if (rng.Chance(0.16)) {
                kit.AddSpot({Spot::Open, x + rng.Range(-100, 100), jy, 170, 0, false});
                continue;
            }
            PlaceItem(kit, st, x + rng.Range(-90, 90), jy);
        }
    }
    // Spare places in the open, for maps that ask for many cats; crowded ones are filtered out.
    for (int i = 0; i < 60; ++i) {
        kit.AddSpot({Spot::Open, rng.Range(150, w - 150), rng.Range(fieldTop + 100, h - 80), 170, 0,
                     false});
    }
    return kit.Finish();
}

} // namespace contentgen
