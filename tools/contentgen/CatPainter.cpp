/*
 * Draws cartoon cats with cairo by stacking filled and stroked shapes, coloured from a Coat
 * record. Draw mirrors the context if asked, then hands over to one routine per pose, which works
 * in fixed design pixels and paints back to front so that later shapes hide the joins of earlier
 * ones. The pose routines share the helpers for body parts, tail, paws and head, which pick
 * colours by simple rules based on the coat's pattern.
 */
#include "CatPainter.h"

#include "Image.h"

#include <cmath>
#include <functional>
#include <stdexcept>

namespace contentgen {

namespace {

using PathFn = std::function<void(cairo_t*)>;

const Rgb PINK = Rgb::Hex("#e98b9a");
const Rgb INNER_EAR = Rgb::Hex("#f2a7b3");

// Bases with a luma under 0.25 get a fixed near-black line. Lighter ones are blended with dark
// brown, so the outline stays related to the fur.
Rgb OutlineOf(const Coat& coat) {
    return coat.base.Luma() < 0.25 ? Rgb::Hex("#0d0c10") : coat.base.Mix(Rgb::Hex("#2b1d14"), 0.72);
}

// Paints the coat pattern inside the current clip; `area` is the part's box for scaling marks.
void PaintPattern(cairo_t* cr, const Coat& coat, double x, double y, double w, double h,
                  bool isHead) {
    switch (coat.pattern) {
    case Pattern::Solid:
        break;
    case Pattern::Tabby: {
        coat.marks.Set(cr, 0.85);
        // Stripe width follows the longer side of the box: a 140 by 134 body gets 9.1 pixel
        // stripes, a 22 by 78 leg about 5.1.
        cairo_set_line_width(cr, std::max(w, h) * (isHead ? 0.05 : 0.065));
        if (isHead) {
            double cx = x + w / 2;
            for (double dx : {-0.12, 0.0, 0.12}) {
                cairo_move_to(cr, cx + dx * w, y + h * 0.05);
                cairo_line_to(cr, cx + dx * w * 0.8, y + h * 0.3);
            }
            cairo_stroke(cr);
            for (double side : {-1.0, 1.0}) {
                cairo_move_to(cr, cx + side * w * 0.5, y + h * 0.55);
                cairo_line_to(cr, cx + side * w * 0.33, y + h * 0.58);
            }
        } else {
            for (int i = 0; i < 6; ++i) {
                double sx = x + w * (0.1 + 0.16 * i);
                cairo_move_to(cr, sx, y - h * 0.05);
                cairo_curve_to(cr, sx + w * 0.08, y + h * 0.3, sx - w * 0.06, y + h * 0.6,
                               sx + w * 0.03, y + h * 0.8);
            }
        }
        cairo_stroke(cr);
        break;
    }
    case Pattern::Calico: {
        Rgb dark = Rgb::Hex("#3a3430");
        uint64_t seed = uint64_t(x * 7 + y * 13 + w);
        coat.marks.Set(cr);
        Blob(cr, x + w * 0.25, y + h * 0.3, w * 0.3, h * 0.28, 7, 0.3, seed);
        cairo_fill(cr);
        dark.Set(cr);
        Blob(cr, x + w * 0.78, y + h * (isHead ? 0.15 : 0.55), w * 0.25, h * 0.25, 7, 0.3,
             seed + 1);
        cairo_fill(cr);
        break;
    }
    // These coats get no marks here. Their colours come from Extremity, PawColor and Bib, and Head
    // paints the face mask or blaze itself.
    case Pattern::Points:
    case Pattern::Tuxedo:
        break;
    }
}

// Fills a part with a soft top-to-bottom gradient, its pattern, and an outline.
void Part(cairo_t* cr, const PathFn& path, const Coat& coat, const Rgb& fill, double x, double y,
          double w, double h, bool pattern, bool isHead = false) {
    path(cr);
    // The box comes from the caller and is not measured from the path. Anyone who changes a part's
    // shape must change these numbers too, as the gradient and the pattern's scale depend on them.
    LinearFill(cr, 0, y, fill.Light(0.1), 0, y + h, fill.Shade(0.86));
    cairo_fill_preserve(cr);
    if (pattern) {
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_new_path(cr);
        PaintPattern(cr, coat, x, y, w, h, isHead);
        cairo_restore(cr);
    }
    Outline(cr, OutlineOf(coat), 4.0);
}

// Colour of an extremity (paws, tail, ears): darker for colour-point coats.
Rgb Extremity(const Coat& coat) {
    return coat.pattern == Pattern::Points ? coat.marks : coat.base;
}

Rgb PawColor(const Coat& coat) {
    if (coat.pattern == Pattern::Tuxedo) {
        return coat.belly;
    }
    return Extremity(coat);
}

// Strokes the same curve twice, first 8 pixels wider in the outline colour, which leaves a 4 pixel
// rim on each side. The curve is a callback because cairo_stroke consumes the path, so each pass
// has to lay it down again.
void Tail(cairo_t* cr, const Coat& coat, const PathFn& curve, double width) {
    curve(cr);
    cairo_set_line_width(cr, width + 8);
    OutlineOf(coat).Set(cr);
    cairo_stroke(cr);
    curve(cr);
    cairo_set_line_width(cr, width);
    Extremity(coat).Set(cr);
    cairo_stroke(cr);
    if (coat.pattern == Pattern::Tabby) {
        curve(cr);
        cairo_set_line_width(cr, width);
        double dash[] = {width * 0.5, width * 0.7};
        cairo_set_dash(cr, dash, 2, 0);
        // Ring caps must be flat. At width 15 the dashes are 7.5 long with gaps of 10.5, and round
        // caps would add 7.5 to both ends of each dash, closing the gaps.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        coat.marks.Set(cr, 0.85);
        cairo_stroke(cr);
        // Dash and cap are context state with no save around them, so they are set to solid and
        // round by hand for the strokes that follow.
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    }
}

// Takes the base corners from left to right, with the tip between them. The -3 and +3 handle
// offsets at the tip assume that order, so swapped corners would make the two sides cross.
void Ear(cairo_t* cr, const Coat& coat, double bx0, double by0, double tx, double ty, double bx1,
         double by1) {
    auto path = [&](cairo_t* c) {
        cairo_move_to(c, bx0, by0);
        cairo_curve_to(c, bx0 + (tx - bx0) * 0.4, by0 + (ty - by0) * 0.7, tx - 3, ty + 2, tx, ty);
        cairo_curve_to(c, tx + 3, ty + 2, bx1 + (tx - bx1) * 0.3, by1 + (ty - by1) * 0.6, bx1, by1);
        cairo_close_path(c);
    };
    path(cr);
    Extremity(coat).Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, OutlineOf(coat), 4.0);
    double mx = (bx0 + bx1) / 2, my = (by0 + by1) / 2;
    cairo_move_to(cr, bx0 + (mx - bx0) * 0.35, by0 + (my - by0) * 0.35);
    cairo_line_to(cr, tx + (mx - tx) * 0.25, ty + (my - ty) * 0.25);
    cairo_line_to(cr, bx1 + (mx - bx1) * 0.35, by1 + (my - by1) * 0.35);
    cairo_close_path(cr);
    (coat.isBlack ? INNER_EAR.Shade(0.55) : INNER_EAR).Set(cr);
    cairo_fill(cr);
}

// `look` slides only the pupil and its highlight, by a fifth of the radius per unit: r = 10 and
// look = 0.6 give 1.2 pixels. A closed eye is one sagging curve and ignores it.
void Eye(cairo_t* cr, const Coat& coat, double cx, double cy, double r, bool closed, double look) {
    if (closed) {
        cairo_move_to(cr, cx - r, cy);
        cairo_curve_to(cr, cx - r * 0.4, cy + r * 0.7, cx + r * 0.4, cy + r * 0.7, cx + r, cy);
        Outline(cr, OutlineOf(coat).Dark(0.3), 3.5);
        return;
    }
    Ellipse(cr, cx, cy, r, r * 0.88);
    coat.eyes.Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#1a1410"), 2.5);
    Ellipse(cr, cx + look * r * 0.2, cy, r * 0.3, r * 0.78);
    Rgb::Hex("#120e0c").Set(cr);
    cairo_fill(cr);
    Ellipse(cr, cx + look * r * 0.2 - r * 0.3, cy - r * 0.35, r * 0.22, r * 0.22);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    cairo_fill(cr);
}

// A round head facing the viewer, ears up; `tilt` leans it, `look` shifts the face sideways.
void Head(cairo_t* cr, const Coat& coat, double cx, double cy, double rx, double ry, bool closed,
          double look, double tilt = 0) {
    // From here the origin is the middle of the head, so the face is laid out in fractions of rx
    // and ry and leans as one piece. Y grows downwards, so a negative tilt turns it anticlockwise.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt);
    // Ears go first so that the head fill covers their bases.
    Ear(cr, coat, -rx * 0.92, -ry * 0.35, -rx * 0.78, -ry * 1.32, -rx * 0.18, -ry * 0.88);
    Ear(cr, coat, rx * 0.18, -ry * 0.88, rx * 0.78, -ry * 1.32, rx * 0.92, -ry * 0.35);
    auto path = [&](cairo_t* c) {
        cairo_move_to(c, -rx, -ry * 0.1);
        cairo_curve_to(c, -rx, -ry * 0.8, -rx * 0.5, -ry, 0, -ry);
        cairo_curve_to(c, rx * 0.5, -ry, rx, -ry * 0.8, rx, -ry * 0.1);
        cairo_curve_to(c, rx * 1.02, ry * 0.55, rx * 0.55, ry, 0, ry);
        cairo_curve_to(c, -rx * 0.55, ry, -rx * 1.02, ry * 0.55, -rx, -ry * 0.1);
        cairo_close_path(c);
    };
    path(cr);
    LinearFill(cr, 0, -ry, coat.base.Light(0.12), 0, ry, coat.base.Shade(0.9));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    // The clip trims markings that overrun the head, such as the tuxedo blaze, which reaches down
    // to 1.1 ry.
    cairo_clip(cr);
    PaintPattern(cr, coat, -rx, -ry, 2 * rx, 2 * ry, true);
    // Moves the face towards the side the cat looks at: look = 0.6 with rx = 52 gives about 3.7
    // pixels to the right, and negative values go left.
    double fx = look * rx * 0.12;
    if (coat.pattern == Pattern::Points) {
        Ellipse(cr, fx, ry * 0.35, rx * 0.55, ry * 0.6);
        coat.marks.Set(cr, 0.9);
        cairo_fill(cr);
    }
    if (coat.pattern == Pattern::Tuxedo) {
        cairo_move_to(cr, fx, -ry * 0.2);
        cairo_curve_to(cr, fx + rx * 0.45, ry * 0.2, fx + rx * 0.55, ry, fx, ry * 1.1);
        cairo_curve_to(cr, fx - rx * 0.55, ry, fx - rx * 0.45, ry * 0.2, fx, -ry * 0.2);
        coat.belly.Set(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The contour is laid down again because cairo_clip cleared it. It is stroked after the
    // restore so that the outer half of the line is not clipped away.
    path(cr);
    Outline(cr, OutlineOf(coat), 4.0);
    double fx2 = look * rx * 0.12;
    // Muzzle pads are left out where a mask or blaze already colours that area.
    if (coat.pattern != Pattern::Tuxedo && coat.pattern != Pattern::Points) {
        Ellipse(cr, fx2 - rx * 0.16, ry * 0.42, rx * 0.2, ry * 0.17);
        Ellipse(cr, fx2 + rx * 0.16, ry * 0.42, rx * 0.2, ry * 0.17);
        coat.belly.Set(cr, 0.9);
        cairo_fill(cr);
    }
    Eye(cr, coat, fx2 - rx * 0.4, -ry * 0.02, rx * 0.2, closed, look);
    Eye(cr, coat, fx2 + rx * 0.4, -ry * 0.02, rx * 0.2, closed, look);
    cairo_move_to(cr, fx2 - rx * 0.09, ry * 0.24);
    cairo_line_to(cr, fx2 + rx * 0.09, ry * 0.24);
    cairo_line_to(cr, fx2, ry * 0.34);
    cairo_close_path(cr);
    PINK.Set(cr);
    cairo_fill(cr);
    cairo_move_to(cr, fx2, ry * 0.34);
    cairo_curve_to(cr, fx2, ry * 0.46, fx2 - rx * 0.14, ry * 0.5, fx2 - rx * 0.2, ry * 0.42);
    cairo_move_to(cr, fx2, ry * 0.34);
    cairo_curve_to(cr, fx2, ry * 0.46, fx2 + rx * 0.14, ry * 0.5, fx2 + rx * 0.2, ry * 0.42);
    Outline(cr, OutlineOf(coat), 2.5);
    Rgb whisker = coat.isBlack ? Rgb::Hex("#8a8a90") : OutlineOf(coat).Light(0.25);
    // The whiskers fan out: the top one rises from 0.38 to 0.22 ry, the bottom one stays level at
    // 0.54. They end at 1.15 rx, past the cheek, so they must be drawn outside the clip.
    for (double side : {-1.0, 1.0}) {
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, fx2 + side * rx * 0.32, ry * (0.38 + 0.08 * i));
            cairo_line_to(cr, fx2 + side * rx * 1.15, ry * (0.22 + 0.16 * i));
        }
    }
    whisker.Set(cr, 0.8);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Paw(cairo_t* cr, const Coat& coat, double cx, double cy, double rx, double ry) {
    Ellipse(cr, cx, cy, rx, ry);
    PawColor(coat).Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, OutlineOf(coat), 3.5);
    for (double dx : {-0.35, 0.35}) {
        cairo_move_to(cr, cx + dx * rx, cy + ry * 0.2);
        cairo_line_to(cr, cx + dx * rx, cy + ry * 0.8);
    }
    Outline(cr, OutlineOf(coat), 2.0);
}

// Scales the context so that a unit circle becomes the shadow's ellipse, which lets one radial
// gradient fade out evenly to the rim. Neither radius may be zero, as cairo puts the context into
// an error state on a zero scale.
void GroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// Calico and black coats get no bib, and a tuxedo's is fully opaque where others let some fur show
// through. The ellipse can reach past the body, so callers clip to the body first.
void Bib(cairo_t* cr, const Coat& coat, double cx, double cy, double rx, double ry) {
    if (coat.pattern == Pattern::Calico || coat.isBlack) {
        return;
    }
    Ellipse(cr, cx, cy, rx, ry);
    coat.belly.Set(cr, coat.pattern == Pattern::Tuxedo ? 1.0 : 0.85);
    cairo_fill(cr);
}

// The tail goes behind the body and the head comes last. The head's lower edge at y = 116 overlaps
// the body, whose top is near y = 100, so no gap shows at the neck.
void DrawSit(cairo_t* cr, const Coat& coat, bool closed) {
    GroundShadow(cr, 100, 232, 85, 10);
    Tail(
        cr, coat,
        [](cairo_t* c) {
            cairo_move_to(c, 130, 222);
            cairo_curve_to(c, 175, 230, 192, 200, 178, 160);
            cairo_curve_to(c, 170, 140, 182, 125, 188, 118);
        },
        15);
    auto body = [](cairo_t* c) {
        cairo_move_to(c, 46, 230);
        cairo_curve_to(c, 28, 200, 38, 150, 66, 112);
        cairo_curve_to(c, 80, 96, 120, 96, 134, 112);
        cairo_curve_to(c, 162, 150, 172, 200, 154, 230);
        cairo_close_path(c);
    };
    Part(cr, body, coat, coat.base, 30, 96, 140, 134, true);
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    Bib(cr, coat, 100, 150, 30, 46);
    cairo_restore(cr);
    for (double lx : {80.0, 120.0}) {
        auto leg = [lx](cairo_t* c) { RoundRect(c, lx - 11, 150, 22, 78, 10); };
        Part(cr, leg, coat, coat.pattern == Pattern::Tuxedo ? coat.base : Extremity(coat), lx - 11,
             150, 22, 78, coat.pattern == Pattern::Tabby);
        Paw(cr, coat, lx, 226, 14, 8);
    }
    Head(cr, coat, 100, 72, 52, 44, closed, 0.6);
}

// The tail is painted after the body here because it wraps round the front of the curled cat. The
// paw and head then go on top.
void DrawCurl(cairo_t* cr, const Coat& coat, bool closed) {
    GroundShadow(cr, 130, 160, 120, 12);
    auto body = [](cairo_t* c) { Blob(c, 140, 108, 112, 56, 9, 0.04, 5); };
    Part(cr, body, coat, coat.base, 28, 52, 224, 112, true);
    Tail(
        cr, coat,
        [](cairo_t* c) {
            cairo_move_to(c, 245, 118);
            cairo_curve_to(c, 250, 165, 150, 170, 60, 152);
            cairo_curve_to(c, 40, 148, 30, 140, 34, 130);
        },
        22);
    Paw(cr, coat, 92, 148, 18, 10);
    Head(cr, coat, 70, 104, 48, 40, closed, -0.4, -0.25);
}

void DrawLie(cairo_t* cr, const Coat& coat, bool closed) {
    GroundShadow(cr, 165, 160, 150, 11);
    Tail(
        cr, coat,
        [](cairo_t* c) {
            cairo_move_to(c, 270, 140);
            cairo_curve_to(c, 300, 150, 312, 120, 305, 90);
            cairo_curve_to(c, 300, 70, 310, 55, 315, 50);
        },
        15);
    auto body = [](cairo_t* c) {
        cairo_move_to(c, 70, 150);
        cairo_curve_to(c, 60, 110, 100, 82, 160, 84);
        cairo_curve_to(c, 220, 80, 292, 90, 285, 140);
        cairo_curve_to(c, 282, 160, 100, 166, 70, 150);
        cairo_close_path(c);
    };
    Part(cr, body, coat, coat.base, 60, 80, 230, 85, true);
    cairo_save(cr);
    body(cr);
    cairo_clip(cr);
    Bib(cr, coat, 120, 150, 50, 22);
    cairo_restore(cr);
    for (double ly : {146.0, 156.0}) {
        auto leg = [ly](cairo_t* c) { RoundRect(c, 22, ly - 9, 80, 18, 9); };
        Part(cr, leg, coat, PawColor(coat), 22, ly - 9, 80, 18, false);
    }
    Paw(cr, coat, 30, 152, 14, 9);
    Head(cr, coat, 82, 76, 48, 41, closed, -0.7);
}

// Shows a cat looking over an edge at y = 142. The head would reach y = 148, so the clip cuts its
// last 6 pixels off flat. The paws are drawn after the restore so that they can hang down to y =
// 152.
void DrawPeek(cairo_t* cr, const Coat& coat, bool closed) {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, 220, 142);
    cairo_clip(cr);
    Head(cr, coat, 110, 94, 62, 54, closed, 0.5);
    cairo_restore(cr);
    Paw(cr, coat, 64, 140, 22, 12);
    Paw(cr, coat, 156, 140, 22, 12);
}

void DrawStretch(cairo_t* cr, const Coat& coat, bool closed) {
    GroundShadow(cr, 165, 192, 150, 9);
    Tail(
        cr, coat,
        [](cairo_t* c) {
            cairo_move_to(c, 262, 84);
            cairo_curve_to(c, 290, 60, 280, 30, 300, 12);
        },
        15);
    // Hind legs come before the body, which hides their tops; the front legs come after it and lie
    // in front.
    for (double lx : {236.0, 258.0}) {
        auto leg = [lx](cairo_t* c) { RoundRect(c, lx - 11, 100, 22, 92, 10); };
        Part(cr, leg, coat, Extremity(coat), lx - 11, 100, 22, 92, false);
        Paw(cr, coat, lx, 190, 14, 8);
    }
    auto body = [](cairo_t* c) {
        cairo_move_to(c, 90, 168);
        cairo_curve_to(c, 110, 120, 200, 70, 250, 74);
        cairo_curve_to(c, 285, 78, 285, 125, 262, 135);
        cairo_curve_to(c, 210, 150, 150, 185, 110, 186);
        cairo_close_path(c);
    };
    Part(cr, body, coat, coat.base, 90, 70, 195, 116, true);
    for (double ly : {178.0, 188.0}) {
        auto leg = [ly](cairo_t* c) { RoundRect(c, 16, ly - 9, 100, 18, 9); };
        Part(cr, leg, coat, PawColor(coat), 16, ly - 9, 100, 18, false);
    }
    Paw(cr, coat, 24, 186, 14, 8);
    Head(cr, coat, 82, 140, 44, 38, closed, -0.8, -0.15);
}

} // namespace

// Colours are listed as base, marks, belly, eyes. Only the black coat sets the last flag: the
// tuxedo is nearly as dark but leaves it false, since the flag would also suppress its bib.
const std::vector<Coat>& CatPainter::Coats() {
    static const std::vector<Coat> coats = {
        {"orange", Pattern::Tabby, Rgb::Hex("#e8903a"), Rgb::Hex("#b95f1c"), Rgb::Hex("#f8dcb0"),
         Rgb::Hex("#8bc34a")},
        {"cream", Pattern::Tabby, Rgb::Hex("#efd6a8"), Rgb::Hex("#d3ad78"), Rgb::Hex("#fcf3e0"),
         Rgb::Hex("#d19a1f")},
        {"grey", Pattern::Solid, Rgb::Hex("#8f959e"), Rgb::Hex("#6b7079"), Rgb::Hex("#cfd2d6"),
         Rgb::Hex("#e8c52a")},
        {"white", Pattern::Solid, Rgb::Hex("#f4f1ea"), Rgb::Hex("#d9d4ca"), Rgb::Hex("#ffffff"),
         Rgb::Hex("#5aa8e2")},
        {"black", Pattern::Solid, Rgb::Hex("#26252c"), Rgb::Hex("#1b1a20"), Rgb::Hex("#34333b"),
         Rgb::Hex("#f4d22a"), true},
        {"tabby", Pattern::Tabby, Rgb::Hex("#a07f5c"), Rgb::Hex("#5a4230"), Rgb::Hex("#e0cdb0"),
         Rgb::Hex("#a5d05a")},
        {"calico", Pattern::Calico, Rgb::Hex("#f6f0e6"), Rgb::Hex("#e38a3a"), Rgb::Hex("#ffffff"),
         Rgb::Hex("#d9a21a")},
        {"siamese", Pattern::Points, Rgb::Hex("#efe2cb"), Rgb::Hex("#5c4232"), Rgb::Hex("#faf3e6"),
         Rgb::Hex("#4aa6e4")},
        {"tuxedo", Pattern::Tuxedo, Rgb::Hex("#2a292f"), Rgb::Hex("#1e1d22"), Rgb::Hex("#f7f5f0"),
         Rgb::Hex("#9ccc65")},
        {"silver", Pattern::Tabby, Rgb::Hex("#bcc0c6"), Rgb::Hex("#6a6e76"), Rgb::Hex("#e6e8eb"),
         Rgb::Hex("#7cc36a")},
    };
    return coats;
}

// Returns a reference into the static table, so it stays valid for the rest of the run. An unknown
// name throws; there is no default coat.
const Coat& CatPainter::CoatNamed(const std::string& name) {
    for (auto& c : Coats()) {
        if (c.name == name) {
            return c;
        }
    }
    throw std::runtime_error("unknown coat " + name);
}

// The sizes are typed in by hand. Draw mirrors about the width given here, so a drawing that
// changes extent needs its row changed, and a new Pose needs a row or InfoOf throws.
const std::vector<PoseInfo>& CatPainter::Poses() {
    static const std::vector<PoseInfo> poses = {
        {Pose::Sit, "sit", 200, 240},         {Pose::Curl, "curl", 260, 172},
        {Pose::Lie, "lie", 320, 172},         {Pose::Peek, "peek", 220, 154},
        {Pose::Stretch, "stretch", 320, 202},
    };
    return poses;
}

const PoseInfo& CatPainter::InfoOf(Pose pose) {
    for (auto& p : Poses()) {
        if (p.pose == pose) {
            return p;
        }
    }
    throw std::runtime_error("unknown pose");
}

void CatPainter::Draw(cairo_t* cr, Pose pose, const Coat& coat, bool faceLeft, bool eyesClosed) {
    cairo_save(cr);
    if (faceLeft) {
        // The translate must come before the flip. In the sitting pose, 200 wide, x = 30 then
        // lands on 170, inside the same box; flipping first would send it to -230.
        cairo_translate(cr, InfoOf(pose).width, 0);
        cairo_scale(cr, -1, 1);
    }
    switch (pose) {
    case Pose::Sit:
        DrawSit(cr, coat, eyesClosed);
        break;
    case Pose::Curl:
        // Curl is always drawn asleep and Peek always awake, so these two ignore `eyesClosed`.
        DrawCurl(cr, coat, true);
        break;
    case Pose::Lie:
        DrawLie(cr, coat, eyesClosed);
        break;
    case Pose::Peek:
        DrawPeek(cr, coat, false);
        break;
    case Pose::Stretch:
        DrawStretch(cr, coat, eyesClosed);
        break;
    }
    cairo_restore(cr);
}

} // namespace contentgen
