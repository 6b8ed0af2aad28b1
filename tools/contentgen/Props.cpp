/*
 * Draws single props as vector shapes on a cairo context: plants, street and beach things,
 * furniture and house fronts. For most of them x is the middle and y the ground line, with the
 * shape rising to smaller y; Pond, Rug and Cloud take a centre, and Fence and Books a range in x.
 * Parts are painted back to front, so reordering them changes what is hidden. Random detail comes
 * from an Rng or Blob seeded by the caller, never from shared state. The two helpers at the top
 * give most parts a fill with a dark brownish outline.
 */
#include "Props.h"

#include <cmath>

namespace contentgen::props {

namespace {

// Fills the current path and outlines it in the same colour mixed 60% with dark brown, so outlines
// suit any fill. The fill has to preserve the path, or nothing would be left to stroke.
void FillOutlined(cairo_t* cr, const Rgb& fill, double width = 4) {
    fill.Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, fill.Mix(Rgb::Hex("#2a1e16"), 0.6), width);
}

// Like FillOutlined but shaded from light at y0 to dark at y1. Both are in the current
// coordinates, so callers that have moved or turned the context pass local values, as Cushions
// does. Parts given the same span share one run of shading.
void GradientOutlined(cairo_t* cr, double y0, double y1, const Rgb& fill, double width = 4) {
    LinearFill(cr, 0, y0, fill.Light(0.12), 0, y1, fill.Shade(0.82));
    cairo_fill_preserve(cr);
    Outline(cr, fill.Mix(Rgb::Hex("#2a1e16"), 0.6), width);
}

} // namespace

// Stretches a unit circle to rx by ry, so one round gradient serves for a flat ellipse. It fades
// from alpha in the middle through 70% of it at 0.7 of the radius to nothing at the rim: 0.4 falls
// to 0.28 and then 0. Neither radius may be 0, as cairo rejects a scale that cannot be inverted.
// Callers draw it first so that the prop covers it.
void SoftShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.05, 0.1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 0.7, 0.05, 0.05, 0.1, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.05, 0.1, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Builds the bush from two rows of overlapping blobs, a darker, larger and higher one behind a
// lighter one. A width of 300 gives 10 blobs in each row.
void Bush(cairo_t* cr, double x, double y, double w, double h, const Rgb& leaf, uint64_t seed) {
    Rng rng(seed);
    SoftShadow(cr, x, y, w * 0.55, h * 0.12, 0.35);
    int n = 5 + int(w / 60);
    for (int layer = 0; layer < 2; ++layer) {
        Rgb c = layer == 0 ? leaf.Shade(0.78) : leaf;
        for (int i = 0; i < n; ++i) {
            double t = (i + 0.5) / n;
            double bx = x - w / 2 + w * t + rng.Range(-10, 10);
            // The arch is near 0 at the ends and 1 in the middle, and makes the blobs both bigger
            // and higher there. For h = 150 a middle blob of the front row has r = 56.7 and its
            // centre at y - 96, so its top comes to about y - 147. At the ends the lift vanishes
            // and the blobs rest on y.
            double arch = std::sin(t * M_PI);
            double r = h * (0.28 + 0.14 * arch) * (layer == 0 ? 1.05 : 0.9);
            double by = y - r * 0.9 - arch * h * (layer == 0 ? 0.42 : 0.3);
            Blob(cr, bx, by, r, r * 0.9, 7, 0.12, rng.Next());
            FillOutlined(cr, c, 3.5);
        }
    }
    // Light flecks go on last and keep to the inner 84% of the width and 15% to 85% of the height,
    // so that few fall outside the leaves.
    for (int i = 0; i < n * 3; ++i) {
        double bx = x + rng.Range(-w * 0.42, w * 0.42);
        double by = y - rng.Range(h * 0.15, h * 0.85);
        Ellipse(cr, bx, by, 9, 5);
        leaf.Light(0.35).Set(cr, 0.55);
        cairo_fill(cr);
    }
}

// Scatters flowers over a patch w wide that reaches from y up to y - h. The count follows the
// area, 50 for 300 by 150, and is 0 below an area of 900. No shadow is drawn, as the patch lies on
// the ground.
void Flowers(cairo_t* cr, double x, double y, double w, double h, const Rgb& petal, uint64_t seed) {
    Rng rng(seed);
    int n = int(w * h / 900);
    for (int i = 0; i < n; ++i) {
        double fx = x + rng.Range(-w / 2, w / 2), fy = y - rng.Range(0, h);
        cairo_move_to(cr, fx, fy);
        // The stem starts under the flower and is drawn first, so the petals cover its upper end.
        cairo_line_to(cr, fx + rng.Range(-4, 4), fy + 26);
        Outline(cr, Rgb::Hex("#3f7a2e"), 3);
        Rgb c = rng.Chance(0.25) ? Rgb::Hex("#fff4e0")
                                 : petal.Mix(Rgb::Hex("#ffffff"), rng.Range(0, 0.3));
        // Five petals are gathered in one path and painted together; the yellow disc then hides
        // the place where they meet.
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * M_PI / 5;
            Ellipse(cr, fx + std::cos(a) * 8, fy + std::sin(a) * 8, 7, 7);
        }
        FillOutlined(cr, c, 1.5);
        Ellipse(cr, fx, fy, 5, 5);
        Rgb::Hex("#f5c542").Set(cr);
        cairo_fill(cr);
    }
}

// Draws the trunk up to y - 300 * s, then the crown over its end, so the flat top of the trunk
// does not show.
void Tree(cairo_t* cr, double x, double y, double s, const Rgb& leaf, uint64_t seed) {
    Rng rng(seed);
    SoftShadow(cr, x, y, 260 * s, 60 * s, 0.45);
    cairo_move_to(cr, x - 34 * s, y);
    cairo_curve_to(cr, x - 20 * s, y - 120 * s, x - 26 * s, y - 220 * s, x - 14 * s, y - 300 * s);
    cairo_line_to(cr, x + 14 * s, y - 300 * s);
    cairo_curve_to(cr, x + 22 * s, y - 220 * s, x + 20 * s, y - 120 * s, x + 36 * s, y);
    cairo_close_path(cr);
    FillOutlined(cr, Rgb::Hex("#7a5235"), 5);
    for (int i = 0; i < 9; ++i) {
        // The angles run over the upper half of an ellipse, since y grows downwards and the sine
        // is negative here. At scale 1 and without jitter the middle clump lies at y - 500 and the
        // outer ones near y - 401. The shade cycles through 0.8, 0.84 and 0.88 to set neighbours
        // apart.
        double a = M_PI + M_PI * (i + 0.5) / 9;
        double bx = x + std::cos(a) * 170 * s + rng.Range(-20, 20) * s;
        double by = y - 380 * s + std::sin(a) * 120 * s + rng.Range(-20, 20) * s;
        Blob(cr, bx, by, 110 * s, 95 * s, 8, 0.12, rng.Next());
        FillOutlined(cr, leaf.Shade(0.8 + 0.04 * (i % 3)), 4);
    }
    // The large middle blob fills the hollow inside the ring of clumps and carries the plain leaf
    // colour.
    Blob(cr, x, y - 420 * s, 150 * s, 120 * s, 9, 0.1, rng.Next());
    FillOutlined(cr, leaf, 4);
    for (int i = 0; i < 30; ++i) {
        Ellipse(cr, x + rng.Range(-200, 200) * s, y - rng.Range(300, 560) * s, 12 * s, 7 * s);
        leaf.Light(0.3).Set(cr, 0.5);
        cairo_fill(cr);
    }
}

void PalmTree(cairo_t* cr, double x, double y, double s, uint64_t seed) {
    Rng rng(seed);
    SoftShadow(cr, x + 40 * s, y, 160 * s, 30 * s, 0.35);
    // Moves only the top of the trunk, by up to 80 * s either way; the foot stays at x. The fronds
    // start from the same shifted point, so they stay attached.
    double lean = rng.Range(-80, 80) * s;
    cairo_move_to(cr, x - 22 * s, y);
    cairo_curve_to(cr, x - 10 * s, y - 250 * s, x + lean - 12 * s, y - 420 * s, x + lean - 8 * s,
                   y - 520 * s);
    cairo_line_to(cr, x + lean + 10 * s, y - 520 * s);
    cairo_curve_to(cr, x + lean + 12 * s, y - 420 * s, x + 14 * s, y - 250 * s, x + 24 * s, y);
    cairo_close_path(cr);
    FillOutlined(cr, Rgb::Hex("#a77b4f"), 4);
    for (int i = 0; i < 7; ++i) {
        // Seven fronds fan out from straight up in steps of 0.5 radians. The 90 * s added to the
        // tip makes the outer ones droop: before jitter the middle tip ends at y - 560 at scale 1
        // and the outermost near y - 439, below their root at y - 520.
        double a = -M_PI / 2 + (i - 3) * 0.5 + rng.Range(-0.1, 0.1);
        double tx = x + lean + std::cos(a) * 240 * s,
               ty = y - 520 * s + std::sin(a) * 130 * s + 90 * s;
        cairo_move_to(cr, x + lean, y - 520 * s);
        // One curve runs out to the tip and a second returns slightly nearer the root line, which
        // closes a thin blade that can be filled.
        cairo_curve_to(cr, x + lean + std::cos(a) * 120 * s, y - 600 * s + std::sin(a) * 60 * s,
                       tx - std::cos(a) * 20 * s, ty - 60 * s, tx, ty);
        cairo_curve_to(cr, tx - std::cos(a) * 60 * s, ty - 40 * s, x + lean + std::cos(a) * 60 * s,
                       y - 540 * s, x + lean, y - 520 * s);
        FillOutlined(cr, Rgb::Hex("#4f9a3a").Shade(0.85 + 0.05 * (i % 3)), 3.5);
    }
}

// Leaves are drawn before the pot, whose body and rim then hide the point at y - 100 * s where
// they all start.
void Pot(cairo_t* cr, double x, double y, double s, const Rgb& pot, const Rgb& leaf,
         uint64_t seed) {
    Rng rng(seed);
    SoftShadow(cr, x, y, 70 * s, 14 * s, 0.35);
    for (int i = 0; i < 7; ++i) {
        double a = -M_PI / 2 + (i - 3) * 0.35;
        double len = rng.Range(120, 180) * s;
        cairo_save(cr);
        cairo_translate(cr, x, y - 100 * s);
        cairo_rotate(cr, a + M_PI / 2);
        // In turned coordinates the ellipse reaches from the pivot to len above it, so the turn
        // swings the leaf round its lower end.
        Ellipse(cr, 0, -len / 2, 22 * s, len / 2);
        // cairo_restore undoes the turn but keeps the path, which is already placed, so the fill
        // below still paints the tilted leaf.
        cairo_restore(cr);
        FillOutlined(cr, leaf.Shade(0.85 + 0.05 * (i % 3)), 3);
    }
    cairo_move_to(cr, x - 60 * s, y - 110 * s);
    cairo_line_to(cr, x + 60 * s, y - 110 * s);
    cairo_line_to(cr, x + 45 * s, y);
    cairo_line_to(cr, x - 45 * s, y);
    cairo_close_path(cr);
    GradientOutlined(cr, y - 110 * s, y, pot);
    RoundRect(cr, x - 68 * s, y - 124 * s, 136 * s, 22 * s, 6 * s);
    FillOutlined(cr, pot.Light(0.1), 3.5);
}

void Rock(cairo_t* cr, double x, double y, double w, double h, const Rgb& stone, uint64_t seed) {
    SoftShadow(cr, x, y, w * 0.6, h * 0.15, 0.35);
    cairo_save(cr);
    cairo_rectangle(cr, x - w, y - 2 * h, 2 * w, 2 * h);
    cairo_clip(cr);
    Blob(cr, x, y - h * 0.45, w / 2, h * 0.6, 6, 0.18, seed);
    GradientOutlined(cr, y - h, y, stone);
    Ellipse(cr, x - w * 0.15, y - h * 0.7, w * 0.15, h * 0.08);
    stone.Light(0.35).Set(cr, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Stands on y and fills a box of 360 * s by 250 * s, the same size the outdoor scenes block for
// it. The seat comes last and covers the legs.
void Bench(cairo_t* cr, double x, double y, double s, const Rgb& wood) {
    SoftShadow(cr, x, y, 190 * s, 30 * s, 0.45);
    Rgb iron = Rgb::Hex("#3b3f45");
    for (double lx : {-140.0, 140.0}) {
        RoundRect(cr, x + lx * s - 8 * s, y - 150 * s, 16 * s, 150 * s, 4 * s);
        FillOutlined(cr, iron, 3);
    }
    for (int i = 0; i < 3; ++i) {
        // Slats of 20 on a pitch of 28 start at 250, 222 and 194 above the ground at scale 1,
        // leaving gaps of 8. They share one gradient span, so the shading runs on from slat to
        // slat.
        RoundRect(cr, x - 175 * s, y - (150 - i * 28) * s - 100 * s, 350 * s, 20 * s, 5 * s);
        GradientOutlined(cr, y - 250 * s, y - 150 * s, wood);
    }
    RoundRect(cr, x - 180 * s, y - 90 * s, 360 * s, 24 * s, 5 * s);
    GradientOutlined(cr, y - 90 * s, y - 66 * s, wood);
}

// Draws two rails and then the pickets over them. Picket width, tip and pitch are fixed at 30, 14
// and 44, so h changes only the height and has to be well above 14. For h = 140 the rails start
// 105 and 49 above y.
void Fence(cairo_t* cr, double x0, double x1, double y, double h, const Rgb& wood) {
    RoundRect(cr, x0, y - h * 0.75, x1 - x0, 16, 4);
    FillOutlined(cr, wood.Shade(0.85), 3);
    RoundRect(cr, x0, y - h * 0.35, x1 - x0, 16, 4);
    FillOutlined(cr, wood.Shade(0.85), 3);
    for (double px = x0 + 10; px < x1 - 20; px += 44) {
        cairo_move_to(cr, px, y);
        cairo_line_to(cr, px, y - h + 14);
        cairo_line_to(cr, px + 15, y - h);
        cairo_line_to(cr, px + 30, y - h + 14);
        cairo_line_to(cr, px + 30, y);
        cairo_close_path(cr);
        GradientOutlined(cr, y - h, y, wood, 3);
    }
}

// The pole goes up to y - 330 * s and its end disappears under the canopy, which is drawn
// afterwards. The shadow lies a little to the right, on the side where the outdoor scene puts its
// shaded spot.
void Umbrella(cairo_t* cr, double x, double y, double s, const Rgb& a, const Rgb& b) {
    SoftShadow(cr, x + 30 * s, y - 10 * s, 230 * s, 60 * s, 0.5);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y - 330 * s);
    Outline(cr, Rgb::Hex("#6b5a48"), 9 * s);
    for (int i = 0; i < 6; ++i) {
        // Six wedges share the tip and split the 460 * s of the rim into about 77 * s each, where
        // one ends and the next begins. The two control points lie nearly the same distance from
        // both ends, which gives an even scallop.
        double ax = x - 230 * s + i * 460 * s / 6;
        cairo_move_to(cr, x, y - 380 * s);
        cairo_line_to(cr, ax, y - 270 * s);
        cairo_curve_to(cr, ax + 30 * s, y - 290 * s, ax + 46 * s, y - 290 * s, ax + 460 * s / 6,
                       y - 270 * s);
        cairo_close_path(cr);
        FillOutlined(cr, i % 2 ? a : b, 3.5);
    }
}

// Lies flat on the ground and so has no shadow. Drawing in turned coordinates around a centre at y
// - 70 * s keeps the three stripes parallel to the towel's edge.
void Towel(cairo_t* cr, double x, double y, double s, const Rgb& a, const Rgb& b) {
    cairo_save(cr);
    cairo_translate(cr, x, y - 70 * s);
    cairo_rotate(cr, -0.12);
    RoundRect(cr, -150 * s, -70 * s, 300 * s, 140 * s, 8 * s);
    FillOutlined(cr, a, 3);
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, -150 * s, (-50 + i * 40) * s, 300 * s, 16 * s);
        b.Set(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void SandCastle(cairo_t* cr, double x, double y, double s, const Rgb& sand) {
    SoftShadow(cr, x, y, 150 * s, 24 * s, 0.35);
    // Draws a block with three battlements on top. Each is a fifth of the width and they start at
    // 0, 0.4 and 0.8 of it, so they end flush with both sides: a width of 60 gives 0, 24 and 48,
    // each 12 wide.
    auto tower = [&](double tx, double w, double h) {
        cairo_rectangle(cr, tx - w / 2, y - h, w, h);
        GradientOutlined(cr, y - h, y, sand, 3);
        for (int k = 0; k < 3; ++k) {
            cairo_rectangle(cr, tx - w / 2 + k * w / 2.5, y - h - 16 * s, w / 5, 16 * s);
            FillOutlined(cr, sand, 2.5);
        }
    };
    // Order matters: the low wall first, the side towers over it, and the middle tower last so
    // that it stands in front.
    tower(x, 200 * s, 110 * s);
    tower(x - 70 * s, 60 * s, 170 * s);
    tower(x + 70 * s, 60 * s, 170 * s);
    tower(x, 70 * s, 200 * s);
    // The pole starts at 216 * s, which is the middle tower's 200 plus its battlement of 16.
    cairo_move_to(cr, x, y - 216 * s);
    cairo_line_to(cr, x, y - 270 * s);
    Outline(cr, Rgb::Hex("#5a4a3a"), 3);
    cairo_move_to(cr, x, y - 270 * s);
    cairo_line_to(cr, x + 40 * s, y - 258 * s);
    cairo_line_to(cr, x, y - 246 * s);
    FillOutlined(cr, Rgb::Hex("#e24b4b"), 2);
    RoundRect(cr, x - 20 * s, y - 60 * s, 40 * s, 60 * s, 18 * s);
    FillOutlined(cr, sand.Shade(0.6), 2.5);
}

// Rests on y, so the centre is at y - r. Six wedges of 60 degrees alternate in colour, each
// starting from the centre so that the arc closes into a slice. The outline is one circle drawn
// afterwards, so the joints between slices stay without lines.
void Ball(cairo_t* cr, double x, double y, double r, const Rgb& a, const Rgb& b) {
    SoftShadow(cr, x, y, r * 1.1, r * 0.25, 0.35);
    for (int i = 0; i < 6; ++i) {
        cairo_move_to(cr, x, y - r);
        cairo_arc(cr, x, y - r, r, i * M_PI / 3, (i + 1) * M_PI / 3);
        cairo_close_path(cr);
        (i % 2 ? a : b).Set(cr);
        cairo_fill(cr);
    }
    cairo_arc(cr, x, y - r, r, 0, 2 * M_PI);
    Outline(cr, Rgb::Hex("#3a2e28"), 3);
    Ellipse(cr, x - r * 0.35, y - r * 1.4, r * 0.2, r * 0.12);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
}

void Bucket(cairo_t* cr, double x, double y, double s, const Rgb& color) {
    SoftShadow(cr, x, y, 60 * s, 14 * s, 0.35);
    cairo_move_to(cr, x - 55 * s, y - 110 * s);
    cairo_line_to(cr, x + 55 * s, y - 110 * s);
    cairo_line_to(cr, x + 42 * s, y);
    cairo_line_to(cr, x - 42 * s, y);
    cairo_close_path(cr);
    GradientOutlined(cr, y - 110 * s, y, color);
    // Angles from pi to 2 pi give the upper half of the circle, as y grows downwards, so the
    // handle stands above the rim.
    cairo_arc(cr, x, y - 110 * s, 50 * s, M_PI, 2 * M_PI);
    Outline(cr, color.Shade(0.6), 4);
}

// Lit or not, the post has the same outline, 480 * s high; lit only adds the glow and a warm pane.
void LampPost(cairo_t* cr, double x, double y, double s, bool lit) {
    if (lit) {
        // The glow is painted first so that post and lantern stay crisp in front of it. It fades
        // to nothing at 260 * s, the radius of the circle it fills, so no edge shows.
        cairo_pattern_t* p =
            cairo_pattern_create_radial(x, y - 400 * s, 0, x, y - 400 * s, 260 * s);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.5, 0.45);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.9, 0.5, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y - 400 * s, 260 * s, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    SoftShadow(cr, x, y, 40 * s, 10 * s, 0.4);
    Rgb iron = Rgb::Hex("#34383e");
    RoundRect(cr, x - 8 * s, y - 390 * s, 16 * s, 390 * s, 5 * s);
    FillOutlined(cr, iron, 3);
    RoundRect(cr, x - 24 * s, y - 30 * s, 48 * s, 30 * s, 6 * s);
    FillOutlined(cr, iron, 3);
    cairo_move_to(cr, x - 30 * s, y - 390 * s);
    cairo_line_to(cr, x + 30 * s, y - 390 * s);
    cairo_line_to(cr, x + 20 * s, y - 450 * s);
    cairo_line_to(cr, x - 20 * s, y - 450 * s);
    cairo_close_path(cr);
    FillOutlined(cr, lit ? Rgb::Hex("#ffe9a0") : Rgb::Hex("#dfe8ea"), 3);
    cairo_move_to(cr, x - 34 * s, y - 450 * s);
    cairo_line_to(cr, x + 34 * s, y - 450 * s);
    cairo_line_to(cr, x, y - 480 * s);
    cairo_close_path(cr);
    FillOutlined(cr, iron, 3);
}

// Body, grooves, then a wider lid over the body's upper edge. The lid sets the outer size, 128 * s
// wide with its top at 168 * s.
void Bin(cairo_t* cr, double x, double y, double s, const Rgb& color) {
    SoftShadow(cr, x, y, 70 * s, 14 * s, 0.4);
    RoundRect(cr, x - 55 * s, y - 150 * s, 110 * s, 150 * s, 10 * s);
    GradientOutlined(cr, y - 150 * s, y, color);
    for (double lx : {-25.0, 0.0, 25.0}) {
        cairo_move_to(cr, x + lx * s, y - 130 * s);
        cairo_line_to(cr, x + lx * s, y - 20 * s);
    }
    Outline(cr, color.Shade(0.7), 4);
    RoundRect(cr, x - 64 * s, y - 168 * s, 128 * s, 24 * s, 8 * s);
    FillOutlined(cr, color.Shade(0.85), 3);
}

// Unlike the scaled props this one takes its real size, while line widths, the depth of the shadow
// and the 8-unit inset of the brace stay fixed. The plank lines lie at one and two thirds of the
// height and share a stroke with the brace.
void Crate(cairo_t* cr, double x, double y, double w, double h, const Rgb& wood) {
    SoftShadow(cr, x, y, w * 0.6, 14, 0.4);
    cairo_rectangle(cr, x - w / 2, y - h, w, h);
    GradientOutlined(cr, y - h, y, wood);
    for (int i = 1; i < 3; ++i) {
        cairo_move_to(cr, x - w / 2, y - h * i / 3);
        cairo_line_to(cr, x + w / 2, y - h * i / 3);
    }
    cairo_move_to(cr, x - w / 2 + 8, y - 8);
    cairo_line_to(cr, x + w / 2 - 8, y - h + 8);
    Outline(cr, wood.Shade(0.6), 4);
}

// A side view with the headlight on the right, so each car faces that way. The body ends 50 * s
// above the ground and the wheels, drawn over it with their centres at 45 * s and a radius of 45 *
// s, reach down to y. It fits within 285 * s to either side and 250 * s upwards.
void Car(cairo_t* cr, double x, double y, double s, const Rgb& body) {
    SoftShadow(cr, x, y - 10 * s, 300 * s, 40 * s, 0.55);
    cairo_move_to(cr, x - 280 * s, y - 50 * s);
    cairo_line_to(cr, x - 280 * s, y - 120 * s);
    cairo_curve_to(cr, x - 270 * s, y - 150 * s, x - 200 * s, y - 150 * s, x - 150 * s,
                   y - 160 * s);
    cairo_curve_to(cr, x - 110 * s, y - 240 * s, x + 90 * s, y - 250 * s, x + 130 * s, y - 160 * s);
    cairo_curve_to(cr, x + 220 * s, y - 150 * s, x + 285 * s, y - 140 * s, x + 285 * s, y - 90 * s);
    cairo_line_to(cr, x + 285 * s, y - 50 * s);
    cairo_close_path(cr);
    GradientOutlined(cr, y - 250 * s, y - 50 * s, body, 5);
    // Both windows go into one path, so a single call fills and outlines them alike.
    cairo_move_to(cr, x - 120 * s, y - 160 * s);
    cairo_curve_to(cr, x - 90 * s, y - 220 * s, x - 20 * s, y - 225 * s, x - 10 * s, y - 160 * s);
    cairo_close_path(cr);
    cairo_move_to(cr, x + 10 * s, y - 160 * s);
    cairo_curve_to(cr, x + 20 * s, y - 225 * s, x + 80 * s, y - 220 * s, x + 105 * s, y - 160 * s);
    cairo_close_path(cr);
    FillOutlined(cr, Rgb::Hex("#bfe3f0"), 3);
    for (double wx : {-170.0, 170.0}) {
        cairo_arc(cr, x + wx * s, y - 45 * s, 45 * s, 0, 2 * M_PI);
        FillOutlined(cr, Rgb::Hex("#2b2b30"), 3);
        cairo_arc(cr, x + wx * s, y - 45 * s, 20 * s, 0, 2 * M_PI);
        FillOutlined(cr, Rgb::Hex("#c8ccd2"), 2);
    }
    Ellipse(cr, x + 270 * s, y - 110 * s, 14 * s, 10 * s);
    FillOutlined(cr, Rgb::Hex("#fff3b0"), 2);
}

// Here x and y are the centre, not a ground line. The bank and the water use the same seed and
// number of points, so that the bank follows the shore, 24 wider at the sides and 16 above and
// below.
void Pond(cairo_t* cr, double x, double y, double rx, double ry, uint64_t seed) {
    Blob(cr, x, y, rx + 24, ry + 16, 10, 0.08, seed);
    FillOutlined(cr, Rgb::Hex("#9c9a8e"), 3);
    Blob(cr, x, y, rx, ry, 10, 0.08, seed);
    cairo_pattern_t* p = cairo_pattern_create_radial(x - rx * 0.3, y - ry * 0.3, 10, x, y, rx);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.82, 0.92);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.22, 0.52, 0.7);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Leaves and ripples use another seed than the two blobs, so their positions do not repeat the
    // numbers behind the shoreline.
    Rng rng(seed + 3);
    for (int i = 0; i < 5; ++i) {
        double lx = x + rng.Range(-rx * 0.6, rx * 0.6), ly = y + rng.Range(-ry * 0.5, ry * 0.5);
        cairo_move_to(cr, lx, ly);
        // Starting from the centre and leaving out 0.3 radians on both sides of the right-hand
        // direction cuts the notch into the lily leaf.
        cairo_arc(cr, lx, ly, 26, 0.3, 2 * M_PI - 0.3);
        cairo_close_path(cr);
        FillOutlined(cr, Rgb::Hex("#5fae4b"), 2.5);
    }
    for (int i = 0; i < 6; ++i) {
        double wx = x + rng.Range(-rx * 0.7, rx * 0.7), wy = y + rng.Range(-ry * 0.6, ry * 0.6);
        cairo_move_to(cr, wx - 30, wy);
        cairo_curve_to(cr, wx - 10, wy - 8, wx + 10, wy - 8, wx + 30, wy);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

// Draws a front with h as the wall height; the roof adds another 45% and overhangs by 40 on each
// side. Windows without a flower box are reported as spots when the caller passes a list. With a
// null list the picture is the same, since the draws from the Rng do not depend on it.
void House(cairo_t* cr, double x, double y, double w, double h, const Rgb& wall, const Rgb& roof,
           bool night, uint64_t seed, std::vector<Spot>* windows) {
    Rng rng(seed);
    cairo_rectangle(cr, x - w / 2, y - h, w, h);
    GradientOutlined(cr, y - h, y, wall, 5);
    for (double by = y - h + 40; by < y; by += 40) {
        cairo_move_to(cr, x - w / 2, by);
        cairo_line_to(cr, x + w / 2, by);
    }
    wall.Shade(0.9).Set(cr, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, x - w / 2 - 40, y - h);
    cairo_line_to(cr, x, y - h - h * 0.45);
    cairo_line_to(cr, x + w / 2 + 40, y - h);
    cairo_close_path(cr);
    GradientOutlined(cr, y - h * 1.45, y - h, roof, 5);
    // At least two columns and one row are kept for small houses. A width of 700 gives 3 columns
    // of about 233, and a height of 480 gives (480 - 260) / 260, cut to 0 and raised to 1 row.
    int cols = std::max(2, int(w / 230));
    int rows = std::max(1, int((h - 260) / 260));
    double cw = w / cols;
    Rgb glass = night ? Rgb::Hex("#f6d77a") : Rgb::Hex("#2f3b4a");
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            double wx = x - w / 2 + cw * (c + 0.5), wy = y - h + 70 + r * 260;
            // The door takes the place of the middle window in the lowest row; with two columns
            // that is the right one. Its x is worked out again after the loop with the same
            // formula, so the two have to change together.
            bool door = r == rows - 1 && c == cols / 2;
            if (door) {
                continue;
            }
            double ww = std::min(150.0, cw * 0.62), wh = 170;
            RoundRect(cr, wx - ww / 2, wy, ww, wh, 10);
            FillOutlined(cr, glass, 5);
            cairo_move_to(cr, wx, wy);
            cairo_line_to(cr, wx, wy + wh);
            Outline(cr, Rgb::Hex("#f4efe6"), 6);
            RoundRect(cr, wx - ww / 2 - 14, wy + wh - 4, ww + 28, 20, 5);
            FillOutlined(cr, Rgb::Hex("#efe6d8"), 3);
            // Flowers fill the sill on about half the windows, and those are not offered as spots.
            // The other spots lie at wy + wh - 4, the upper edge of the sill.
            if (rng.Chance(0.5)) {
                for (double fx = wx - ww / 2; fx < wx + ww / 2; fx += 22) {
                    Ellipse(cr, fx + 10, wy + wh - 10, 11, 11);
                    FillOutlined(cr, rng.Chance(0.5) ? Rgb::Hex("#e25d6a") : Rgb::Hex("#f2b642"),
                                 2);
                }
            } else if (windows) {
                windows->push_back({Spot::Peek, wx, wy + wh - 4, 150, 0, !night});
            }
        }
    }
    double dx = x - w / 2 + cw * (cols / 2 + 0.5);
    RoundRect(cr, dx - 70, y - 230, 140, 230, 14);
    FillOutlined(cr, roof.Shade(0.8), 5);
    cairo_arc(cr, dx + 45, y - 115, 8, 0, 2 * M_PI);
    FillOutlined(cr, Rgb::Hex("#f0c040"), 2);
}

// Fills a shelf from x0 to x1 with upright books standing on y. It stops at the first book that
// would pass x1, so some space may remain on the right, and a shelf of 10 or less stays empty.
// Heights vary between 70% and 100% of maxH.
void Books(cairo_t* cr, double x0, double x1, double y, double maxH, uint64_t seed, bool night) {
    Rng rng(seed);
    static const char* colors[] = {"#b8433a", "#3f6fa5", "#e0a73c", "#4f8a4a", "#7a4f8c",
                                   "#c96e3f", "#2f5a5a", "#d8cfb8", "#8c3048", "#5a7fb0"};
    double bx = x0;
    while (bx < x1 - 10) {
        double w = rng.Range(18, 34), h = maxH * rng.Range(0.7, 1.0);
        if (bx + w > x1) {
            break;
        }
        // About one book in twelve leans, turned round the middle of its foot. It is followed by a
        // gap of 10 instead of 1, as its upper corner reaches out sideways.
        double lean = rng.Chance(0.08) ? rng.Range(-0.25, 0.25) : 0;
        Rgb c = Rgb::Hex(colors[rng.Next() % 10]);
        if (night) {
            c = c.Shade(0.8);
        }
        cairo_save(cr);
        cairo_translate(cr, bx + w / 2, y);
        cairo_rotate(cr, lean);
        cairo_rectangle(cr, -w / 2, -h, w, h);
        LinearFill(cr, -w / 2, 0, c.Light(0.15), w / 2, 0, c.Shade(0.8));
        cairo_fill_preserve(cr);
        Outline(cr, c.Shade(0.45), 2.5);
        cairo_rectangle(cr, -w / 2 + 3, -h * 0.8, w - 6, 6);
        cairo_rectangle(cr, -w / 2 + 3, -h * 0.25, w - 6, 4);
        Rgb::Hex("#f2d68a").Set(cr, 0.8);
        cairo_fill(cr);
        cairo_restore(cr);
        bx += w + (lean != 0 ? 10 : 1);
    }
}

// The glass is see-through and painted first, with the filling over it, inset by 6 * s and up to
// 70 of the 110 units of height. The pale strip comes last so that it shines across both.
void Jar(cairo_t* cr, double x, double y, double s, const Rgb& content) {
    RoundRect(cr, x - 40 * s, y - 110 * s, 80 * s, 110 * s, 18 * s);
    cairo_set_source_rgba(cr, 0.85, 0.93, 0.95, 0.6);
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#6f8790"), 3);
    RoundRect(cr, x - 34 * s, y - 70 * s, 68 * s, 66 * s, 14 * s);
    content.Set(cr);
    cairo_fill(cr);
    RoundRect(cr, x - 44 * s, y - 128 * s, 88 * s, 22 * s, 6 * s);
    FillOutlined(cr, Rgb::Hex("#c9563c"), 3);
    cairo_rectangle(cr, x - 25 * s, y - 95 * s, 12 * s, 60 * s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
}

// Parts overlap in height so that no gap shows at any h: the back ends at 0.38 of the height,
// below the top of the seat at 0.5, and the arms and base cover the seat's ends and lower edge.
// Arms and insets are fixed in width, so w has to be well above 180.
void Sofa(cairo_t* cr, double x, double y, double w, double h, const Rgb& fabric) {
    SoftShadow(cr, x, y, w * 0.55, 30, 0.45);
    RoundRect(cr, x - w / 2 + 30, y - h, w - 60, h * 0.62, 30);
    GradientOutlined(cr, y - h, y - h * 0.4, fabric.Shade(0.92));
    RoundRect(cr, x - w / 2 + 40, y - h * 0.5, w - 80, h * 0.3, 18);
    GradientOutlined(cr, y - h * 0.5, y - h * 0.2, fabric);
    for (double side : {-1.0, 1.0}) {
        // Multiplying by side mirrors the position; the 45 then moves from the middle of the arm
        // to its left edge, as RoundRect takes a corner.
        RoundRect(cr, x + side * (w / 2 - 45) - 45, y - h * 0.68, 90, h * 0.6, 30);
        GradientOutlined(cr, y - h * 0.68, y - h * 0.08, fabric.Shade(0.95));
    }
    RoundRect(cr, x - w / 2 + 20, y - h * 0.22, w - 40, h * 0.16, 10);
    FillOutlined(cr, fabric.Shade(0.85), 4);
    for (double side : {-1.0, 1.0}) {
        cairo_rectangle(cr, x + side * (w / 2 - 60) - 10, y - h * 0.07, 20, h * 0.07);
        FillOutlined(cr, Rgb::Hex("#5a3e2b"), 3);
    }
}

// The height h runs to the tabletop, whose board reaches from 10 above that line to 26 below it
// and hides the upper ends of the legs. The faint dark rectangle between the legs stands for the
// shade under the table and is drawn before them.
void Table(cairo_t* cr, double x, double y, double w, double h, const Rgb& wood) {
    SoftShadow(cr, x, y, w * 0.55, 26, 0.45);
    cairo_rectangle(cr, x - w / 2 + 20, y - h + 30, w - 40, h - 30);
    cairo_set_source_rgba(cr, 0.05, 0.04, 0.08, 0.28);
    cairo_fill(cr);
    for (double side : {-1.0, 1.0}) {
        RoundRect(cr, x + side * (w / 2 - 40) - 14, y - h, 28, h, 6);
        GradientOutlined(cr, y - h, y, wood.Shade(0.9));
    }
    RoundRect(cr, x - w / 2, y - h - 10, w, 36, 8);
    GradientOutlined(cr, y - h - 10, y - h + 26, wood);
}

// Here y is the lower edge of the pane. Glass and bars come first, then the curtains over the
// sides, and the rod and sill last, since they have to cover the curtain tops and the lower frame.
void Window(cairo_t* cr, double x, double y, double w, double h, const Rgb& frame,
            const Rgb& curtain, bool night) {
    RoundRect(cr, x - w / 2, y - h, w, h, 12);
    if (night) {
        LinearFill(cr, 0, y - h, Rgb::Hex("#1d2a4d"), 0, y, Rgb::Hex("#44507a"));
    } else {
        LinearFill(cr, 0, y - h, Rgb::Hex("#8fd0f2"), 0, y, Rgb::Hex("#d8f0fb"));
    }
    cairo_fill_preserve(cr);
    Outline(cr, frame.Shade(0.6), 14);
    cairo_move_to(cr, x, y - h);
    cairo_line_to(cr, x, y);
    cairo_move_to(cr, x - w / 2, y - h / 2);
    cairo_line_to(cr, x + w / 2, y - h / 2);
    Outline(cr, frame, 10);
    for (double side : {-1.0, 1.0}) {
        // Each curtain is built from its edge of the window, with side turning the offsets round,
        // so the two mirror each other. Only the inner edge is curved; the outer one is straight,
        // 80 beyond the window.
        double cx = x + side * w / 2;
        cairo_move_to(cr, cx - side * 10, y - h - 30);
        cairo_curve_to(cr, cx + side * 60, y - h * 0.5, cx - side * 20, y - h * 0.2, cx + side * 40,
                       y + 20);
        cairo_line_to(cr, cx + side * 80, y + 20);
        cairo_line_to(cr, cx + side * 80, y - h - 30);
        cairo_close_path(cr);
        GradientOutlined(cr, y - h, y, curtain, 4);
    }
    RoundRect(cr, x - w / 2 - 60, y - h - 44, w + 120, 18, 8);
    FillOutlined(cr, Rgb::Hex("#7a5a3c"), 3);
    RoundRect(cr, x - w / 2 - 30, y - 4, w + 60, 22, 6);
    FillOutlined(cr, frame.Light(0.2), 3);
}

// Hangs on a wall, so it has no shadow; y is its lower edge. The picture is inset by 16 on each
// side, which needs a width and height above 32.
void Frame(cairo_t* cr, double x, double y, double w, double h, const Rgb& frame, uint64_t seed) {
    Rng rng(seed);
    cairo_rectangle(cr, x - w / 2, y - h, w, h);
    FillOutlined(cr, frame, 4);
    cairo_rectangle(cr, x - w / 2 + 16, y - h + 16, w - 32, h - 32);
    LinearFill(cr, 0, y - h, Rgb::Hex("#a9d6ef"), 0, y, Rgb::Hex("#e8f3d8"));
    cairo_fill(cr);
    cairo_move_to(cr, x - w / 2 + 16, y - 16);
    // Five points spread evenly over the picture form the hills, each 20% to 60% of its height. A
    // width of 232 puts them at 0, 50, 100, 150 and 200 from the inner left edge, so the outline
    // reaches both sides before it closes along the bottom.
    for (int i = 0; i <= 4; ++i) {
        cairo_line_to(cr, x - w / 2 + 16 + (w - 32) * i / 4.0,
                      y - 16 - rng.Range(0.2, 0.6) * (h - 32));
    }
    cairo_line_to(cr, x + w / 2 - 16, y - 16);
    cairo_close_path(cr);
    Rgb::Hex("#6fa35a").Set(cr);
    cairo_fill(cr);
}

// The shade is drawn last and reaches 10 * s below the top of the pole, which hides the pole's
// end. No light is painted here.
void Lamp(cairo_t* cr, double x, double y, double s, const Rgb& shade) {
    SoftShadow(cr, x, y, 60 * s, 12 * s, 0.4);
    RoundRect(cr, x - 8 * s, y - 330 * s, 16 * s, 320 * s, 4 * s);
    FillOutlined(cr, Rgb::Hex("#8a6d4a"), 3);
    Ellipse(cr, x, y - 6 * s, 50 * s, 12 * s);
    FillOutlined(cr, Rgb::Hex("#6b5438"), 3);
    cairo_move_to(cr, x - 45 * s, y - 430 * s);
    cairo_line_to(cr, x + 45 * s, y - 430 * s);
    cairo_line_to(cr, x + 85 * s, y - 320 * s);
    cairo_line_to(cr, x - 85 * s, y - 320 * s);
    cairo_close_path(cr);
    GradientOutlined(cr, y - 430 * s, y - 320 * s, shade);
}

void Basket(cairo_t* cr, double x, double y, double s, const Rgb& wicker) {
    SoftShadow(cr, x, y, 110 * s, 18 * s, 0.4);
    // The yarn comes before the basket, whose front covers the lower half of each ball from the
    // rim at y - 110 * s down.
    for (int i = 0; i < 4; ++i) {
        static const char* yarn[] = {"#d9534f", "#5bc0de", "#f0ad4e", "#9b59b6"};
        cairo_arc(cr, x - 60 * s + i * 40 * s, y - 110 * s, 34 * s, 0, 2 * M_PI);
        FillOutlined(cr, Rgb::Hex(yarn[i]), 3);
    }
    cairo_move_to(cr, x - 110 * s, y - 110 * s);
    cairo_line_to(cr, x + 110 * s, y - 110 * s);
    cairo_line_to(cr, x + 90 * s, y);
    cairo_line_to(cr, x - 90 * s, y);
    cairo_close_path(cr);
    GradientOutlined(cr, y - 110 * s, y, wicker);
    for (int i = 1; i < 4; ++i) {
        // The 5 * s inset for each 27 * s down follows the slanting sides, which narrow by 20 over
        // 110, so the weave lines end at the edge: the third is inset by 15 at 81.
        cairo_move_to(cr, x - 110 * s + i * 5 * s, y - 110 * s + i * 27 * s);
        cairo_line_to(cr, x + 110 * s - i * 5 * s, y - 110 * s + i * 27 * s);
    }
    Outline(cr, wicker.Shade(0.6), 3);
}

// Lies flat around its centre and casts no shadow. The ring is inset by fixed amounts, 30 at the
// sides and 14 above and below, so w has to exceed 60 and h 28.
void Rug(cairo_t* cr, double cx, double cy, double w, double h, const Rgb& a, const Rgb& b) {
    Ellipse(cr, cx, cy, w / 2, h / 2);
    FillOutlined(cr, a, 4);
    Ellipse(cr, cx, cy, w / 2 - 30, h / 2 - 14);
    Outline(cr, b, 10);
    Ellipse(cr, cx, cy, w / 4, h / 4);
    b.Set(cr, 0.6);
    cairo_fill(cr);
}

void Cloud(cairo_t* cr, double cx, double cy, double s, double alpha, uint64_t seed) {
    Rng rng(seed);
    // Five puffs 60 * s apart are raised along a sine, the middle one by 40 * s and the outer ones
    // by about 12 * s. They are filled as one path, so a transparent cloud does not turn denser
    // where puffs overlap.
    for (int i = 0; i < 5; ++i) {
        Ellipse(cr, cx + (i - 2) * 60 * s, cy - std::sin((i + 0.5) / 5 * M_PI) * 40 * s,
                70 * s * rng.Range(0.8, 1.2), 50 * s * rng.Range(0.8, 1.2));
    }
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}

} // namespace contentgen::props

namespace contentgen::props {

// Draws two layers of curved blades rooted on y: tall dark ones behind, then lighter ones at 80%
// of the length. A width of 200 gives 23 blades in each layer.
void GrassTuft(cairo_t* cr, double x, double y, double w, double h, const Rgb& leaf,
               uint64_t seed) {
    Rng rng(seed);
    SoftShadow(cr, x, y, w * 0.55, h * 0.1, 0.3);
    int blades = 9 + int(w / 14);
    for (int layer = 0; layer < 2; ++layer) {
        for (int i = 0; i < blades; ++i) {
            double bx = x + rng.Range(-w * 0.45, w * 0.45);
            double len = h * rng.Range(0.55, 1.0) * (layer == 0 ? 1.0 : 0.8);
            // To the random bend comes a lean away from the middle, which makes the tuft fan out:
            // a root 80 to the right adds 28 to the right. The random part grows with the length,
            // up to 45% of it.
            double bend = rng.Range(-0.45, 0.45) * len + (bx - x) * 0.35;
            double half = rng.Range(5, 10) * (w / 180 + 0.5);
            cairo_move_to(cr, bx - half, y);
            cairo_curve_to(cr, bx - half * 0.6, y - len * 0.5, bx + bend * 0.6, y - len * 0.8,
                           bx + bend, y - len);
            cairo_curve_to(cr, bx + bend * 0.5, y - len * 0.75, bx + half * 0.5, y - len * 0.4,
                           bx + half, y);
            cairo_close_path(cr);
            Rgb c = layer == 0 ? leaf.Shade(rng.Range(0.7, 0.85))
                               : leaf.Mix(leaf.Light(0.3), rng.Range(0, 0.6));
            FillOutlined(cr, c, 2);
        }
    }
}

// Piles up two or three bags with tied tops. Their shading runs from the upper left to the lower
// right and the outline is a dark shade of the plastic itself, so the shared helpers with their
// brown lines are used only for the knot.
void TrashBags(cairo_t* cr, double x, double y, double s, const Rgb& plastic, uint64_t seed) {
    Rng rng(seed);
    SoftShadow(cr, x, y, 130 * s, 18 * s, 0.45);
    int bags = rng.Int(2, 3);
    for (int i = 0; i < bags; ++i) {
        // Subtracting (bags - 1) / 2 centres the row: two bags sit at -40 and 40 at scale 1, three
        // at -80, 0 and 80, before a little jitter.
        double bx = x + (i - (bags - 1) / 2.0) * 80 * s + rng.Range(-10, 10) * s;
        double r = rng.Range(55, 72) * s;
        // A bag rests on y, as its centre is one vertical radius above it. With three bags the
        // middle one is lifted by 40 * s and seems to lie on the others.
        double by = y - r * 0.95 - (i == 1 && bags == 3 ? 40 * s : 0);
        Blob(cr, bx, by, r, r * 0.95, 7, 0.1, rng.Next());
        LinearFill(cr, bx - r, by - r, plastic.Light(0.18), bx + r, by + r, plastic.Shade(0.7));
        cairo_fill_preserve(cr);
        Outline(cr, plastic.Shade(0.35), 3);
        cairo_move_to(cr, bx - 14 * s, by - r * 0.9);
        cairo_line_to(cr, bx, by - r * 1.25);
        cairo_line_to(cr, bx + 14 * s, by - r * 0.9);
        cairo_close_path(cr);
        FillOutlined(cr, plastic.Shade(0.85), 2.5);
        cairo_move_to(cr, bx - r * 0.4, by - r * 0.5);
        cairo_curve_to(cr, bx - r * 0.2, by - r * 0.7, bx + r * 0.1, by - r * 0.6, bx + r * 0.2,
                       by - r * 0.4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_set_line_width(cr, 5 * s);
        cairo_stroke(cr);
    }
}

// The two open flaps are drawn first and the front face over their lower edges, so they appear to
// grow out of the box. They rise about a third of h above it and differ slightly left and right.
// The body height h does not include them.
void CardboardBox(cairo_t* cr, double x, double y, double w, double h, const Rgb& card) {
    SoftShadow(cr, x, y, w * 0.6, 14, 0.4);
    cairo_move_to(cr, x - w / 2, y - h);
    cairo_line_to(cr, x - w / 2 - w * 0.18, y - h - h * 0.32);
    cairo_line_to(cr, x - w / 2 + w * 0.1, y - h - h * 0.22);
    cairo_line_to(cr, x - w * 0.1, y - h);
    cairo_close_path(cr);
    FillOutlined(cr, card.Shade(0.88), 3);
    cairo_move_to(cr, x + w / 2, y - h);
    cairo_line_to(cr, x + w / 2 + w * 0.16, y - h - h * 0.3);
    cairo_line_to(cr, x + w / 2 - w * 0.12, y - h - h * 0.2);
    cairo_line_to(cr, x + w * 0.1, y - h);
    cairo_close_path(cr);
    FillOutlined(cr, card.Shade(0.92), 3);
    cairo_rectangle(cr, x - w / 2, y - h, w, h);
    GradientOutlined(cr, y - h, y, card, 3.5);
    cairo_rectangle(cr, x - w * 0.08, y - h, w * 0.16, h * 0.45);
    Rgb::Hex("#d8c9a0").Set(cr, 0.7);
    cairo_fill(cr);
    cairo_move_to(cr, x - w * 0.3, y - h * 0.3);
    cairo_line_to(cr, x - w * 0.1, y - h * 0.3);
    Outline(cr, card.Shade(0.6), 3);
}

// The plants come before the box, so its front hides their lower parts. Their number follows the
// width: 300 gives 11 clumps of leaves and 7 flowers, which sit 20 to 70 above the rim.
void Planter(cairo_t* cr, double x, double y, double w, double h, const Rgb& wood, const Rgb& petal,
             const Rgb& leaf, uint64_t seed) {
    Rng rng(seed);
    SoftShadow(cr, x, y, w * 0.55, 16, 0.4);
    for (int i = 0; i < int(w / 26); ++i) {
        double lx = x + rng.Range(-w * 0.46, w * 0.46);
        Blob(cr, lx, y - h - rng.Range(10, 40), rng.Range(24, 38), rng.Range(20, 30), 6, 0.2,
             rng.Next());
        FillOutlined(cr, leaf.Shade(rng.Range(0.75, 1.0)), 2.5);
    }
    for (int i = 0; i < int(w / 40); ++i) {
        double fx = x + rng.Range(-w * 0.44, w * 0.44), fy = y - h - rng.Range(20, 70);
        for (int k = 0; k < 5; ++k) {
            double a = k * 2 * M_PI / 5;
            Ellipse(cr, fx + std::cos(a) * 9, fy + std::sin(a) * 9, 8, 8);
        }
        FillOutlined(cr, petal.Mix(Rgb::Hex("#ffffff"), rng.Range(0, 0.35)), 1.5);
        Ellipse(cr, fx, fy, 5, 5);
        Rgb::Hex("#f5c542").Set(cr);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, x - w / 2, y - h, w, h);
    GradientOutlined(cr, y - h, y, wood, 3.5);
    // Marks the joints between four boards. The margin of 5 keeps rounding from adding a line on
    // the right edge: a width of 300 gives lines at 75, 150 and 225.
    for (double px = x - w / 2 + w / 4; px < x + w / 2 - 5; px += w / 4) {
        cairo_move_to(cr, px, y - h);
        cairo_line_to(cr, px, y);
    }
    Outline(cr, wood.Shade(0.65), 2.5);
}

void Hydrant(cairo_t* cr, double x, double y, double s, const Rgb& paint) {
    SoftShadow(cr, x, y, 50 * s, 10 * s, 0.4);
    RoundRect(cr, x - 30 * s, y - 120 * s, 60 * s, 120 * s, 10 * s);
    GradientOutlined(cr, y - 120 * s, y, paint);
    // The half circle sits on the body and brings the height to 150 * s. The fill closes the arc
    // by itself, while the outline follows only the curve.
    cairo_arc(cr, x, y - 120 * s, 30 * s, M_PI, 2 * M_PI);
    FillOutlined(cr, paint.Shade(0.9), 3);
    for (double side : {-1.0, 1.0}) {
        // RoundRect takes the left edge, so the left outlet is moved by its own width of 20 * s;
        // both then stick out from 30 to 50 on their side.
        RoundRect(cr, x + side * 30 * s - (side < 0 ? 20 * s : 0), y - 85 * s, 20 * s, 26 * s,
                  5 * s);
        FillOutlined(cr, paint.Shade(0.85), 3);
    }
    RoundRect(cr, x - 40 * s, y - 16 * s, 80 * s, 16 * s, 4 * s);
    FillOutlined(cr, paint.Shade(0.8), 3);
}

// Three cushions lie 70 * s apart in the colours a, b, a, with the middle one raised by 30 * s.
// Each is drawn in its own turned coordinates, which is why the gradient is given from -46 * s to
// 46 * s and not in terms of y.
void Cushions(cairo_t* cr, double x, double y, double s, const Rgb& a, const Rgb& b,
              uint64_t seed) {
    Rng rng(seed);
    SoftShadow(cr, x, y, 120 * s, 16 * s, 0.4);
    for (int i = 0; i < 3; ++i) {
        Rgb c = i % 2 ? b : a;
        double cx = x + (i - 1) * 70 * s + rng.Range(-8, 8) * s;
        double cy = y - 48 * s - (i == 1 ? 30 * s : 0);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, rng.Range(-0.25, 0.25));
        RoundRect(cr, -70 * s, -46 * s, 140 * s, 92 * s, 34 * s);
        GradientOutlined(cr, -46 * s, 46 * s, c, 3);
        cairo_arc(cr, 0, 0, 7 * s, 0, 2 * M_PI);
        FillOutlined(cr, c.Shade(0.75), 2);
        cairo_restore(cr);
    }
}

// Builds the stack upwards from y: by holds the top of the last book and moves up by the height of
// each new one, so the books touch. Four to seven books of 20 to 32 give a pile between 80 and 224
// high at scale 1.
void BookStack(cairo_t* cr, double x, double y, double s, uint64_t seed) {
    Rng rng(seed);
    static const char* colors[] = {"#b8433a", "#3f6fa5", "#e0a73c", "#4f8a4a",
                                   "#7a4f8c", "#c96e3f", "#2f5a5a", "#d8cfb8"};
    SoftShadow(cr, x, y, 110 * s, 14 * s, 0.4);
    double by = y;
    int count = rng.Int(4, 7);
    for (int i = 0; i < count; ++i) {
        double bw = rng.Range(150, 200) * s, bh = rng.Range(20, 32) * s;
        double bx = x + rng.Range(-18, 18) * s;
        Rgb c = Rgb::Hex(colors[rng.Next() % 8]);
        RoundRect(cr, bx - bw / 2, by - bh, bw, bh, 4 * s);
        FillOutlined(cr, c, 2.5);
        // The pale strip for the pages lies inside the cover, 4 * s from its top and bottom, so
        // the book has to be thicker than 8 * s; the thinnest is 20 * s.
        cairo_rectangle(cr, bx + bw / 2 - 16 * s, by - bh + 4 * s, 10 * s, bh - 8 * s);
        Rgb::Hex("#f3ecd8").Set(cr);
        cairo_fill(cr);
        by -= bh;
    }
}

// The back comes first, then the seat over its lower part, then the arms over the ends of both.
// The feet overlap the arms by 2 * s, so no gap shows between them. The chair reaches 190 * s to
// either side and 330 * s upwards.
void Armchair(cairo_t* cr, double x, double y, double s, const Rgb& fabric) {
    SoftShadow(cr, x, y, 200 * s, 26 * s, 0.45);
    RoundRect(cr, x - 140 * s, y - 330 * s, 280 * s, 220 * s, 50 * s);
    GradientOutlined(cr, y - 330 * s, y - 110 * s, fabric.Shade(0.92));
    RoundRect(cr, x - 130 * s, y - 150 * s, 260 * s, 90 * s, 20 * s);
    GradientOutlined(cr, y - 150 * s, y - 60 * s, fabric);
    for (double side : {-1.0, 1.0}) {
        RoundRect(cr, x + side * 150 * s - 40 * s, y - 210 * s, 80 * s, 180 * s, 32 * s);
        GradientOutlined(cr, y - 210 * s, y - 30 * s, fabric.Shade(0.96));
        cairo_rectangle(cr, x + side * 140 * s - 8 * s, y - 32 * s, 16 * s, 32 * s);
        FillOutlined(cr, Rgb::Hex("#5a3e2b"), 3);
    }
}

} // namespace contentgen::props
