/*
 * Draws two popup pictures as cairo vector paths and lists them, with their output paths and 300
 * by 300 size, in a table for the caller. Shapes are sized from fractions of the width and height
 * passed in, so they scale with the picture. Mirrored parts share one routine or loop body, with a
 * side of -1 or 1 flipping the x offsets. Painting runs back to front, so reordering the steps
 * changes what is covered.
 */
#include "LoseArt.h"

#include "Color.h"
#include "Image.h"

#include <cmath>

namespace contentgen {

namespace {

const Rgb INK = Rgb::Hex("#3a2a20");

// One cat ear on the side `side` (-1 left, 1 right), its base at `baseY`, with a pink inside.
void CatEar(cairo_t* cr, double cx, double baseY, double s, double side, const Rgb& fill) {
    cairo_move_to(cr, cx + side * s * 0.95, baseY);
    cairo_line_to(cr, cx + side * s * 0.78, baseY - s * 0.62);
    cairo_line_to(cr, cx + side * s * 0.3, baseY - s * 0.2);
    cairo_close_path(cr);
    fill.Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, s * 0.07);
    cairo_move_to(cr, cx + side * s * 0.82, baseY - s * 0.08);
    cairo_line_to(cr, cx + side * s * 0.75, baseY - s * 0.45);
    cairo_line_to(cr, cx + side * s * 0.46, baseY - s * 0.2);
    cairo_close_path(cr);
    Rgb::Hex("#ffb8c0").Set(cr);
    cairo_fill(cr);
}

// The crack offsets are not multiplied by `side`, unlike the outer curve, so both halves get the
// same zigzag and their edges would interlock if pushed together. With s = 102 the first crack
// point lies about 12 px right of `cx` in either half.
void HeartHalf(cairo_t* cr, double cx, double cy, double s, double side) {
    // The outer curve of one half, closed along a zigzag crack down the middle.
    cairo_move_to(cr, cx, cy + 0.9 * s);
    cairo_curve_to(cr, cx + side * 1.3 * s, cy, cx + side * 1.0 * s, cy - 1.0 * s, cx,
                   cy - 0.45 * s);
    const double crack[][2] = {{0.12, -0.2}, {-0.1, 0.05}, {0.14, 0.3}, {-0.06, 0.55}};
    for (auto& p : crack) {
        cairo_line_to(cr, cx + p[0] * s, cy + p[1] * s);
    }
    cairo_close_path(cr);
    LinearFill(cr, 0, cy - s, Rgb::Hex("#ff8a8f"), 0, cy + s, Rgb::Hex("#c8323c"));
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#6a1e24"), s * 0.07);
}

void BrokenHeart(cairo_t* cr, double w, double h) {
    double s = w * 0.34;
    for (double side : {-1.0, 1.0}) {
        cairo_save(cr);
        // The halves lean apart from the bottom point, each with its ear.
        cairo_translate(cr, w / 2, h * 0.82);
        // Cairo applies the last transform to points first: a half is shifted sideways by 2% of
        // the width, then turned about the pivot at 82% of the height. A positive angle turns
        // clockwise on screen, so the right half leans right.
        cairo_rotate(cr, side * 0.12);
        cairo_translate(cr, -w / 2 + side * w * 0.02, -h * 0.82);
        // The ear goes first so that the heart half covers its base.
        CatEar(cr, w / 2, h * 0.52 - s * 0.42, s * 0.95, side, Rgb::Hex("#e0484f"));
        HeartHalf(cr, w / 2, h * 0.52, s, side);
        cairo_restore(cr);
    }
    // The shine comes after the restore, so it is placed in untilted picture coordinates.
    Ellipse(cr, w * 0.33, h * 0.38, w * 0.07, h * 0.04);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_fill(cr);
    // A tear under the crack.
    cairo_move_to(cr, w * 0.5, h * 0.86);
    cairo_curve_to(cr, w * 0.56, h * 0.93, w * 0.55, h * 0.98, w * 0.5, h * 0.98);
    cairo_curve_to(cr, w * 0.45, h * 0.98, w * 0.44, h * 0.93, w * 0.5, h * 0.86);
    Rgb::Hex("#7fc8ff").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, w * 0.012);
}

void AlarmClock(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h * 0.56, r = w * 0.33;
    // Drawn before the body, which hides the inner ends of bells and feet: a foot starts about
    // 0.97 r from the centre.
    for (double side : {-1.0, 1.0}) {
        // Bells, and the feet.
        cairo_arc(cr, cx + side * r * 0.72, cy - r * 0.82, r * 0.3, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        Rgb::Hex("#f2b642").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, INK, r * 0.06);
        cairo_move_to(cr, cx + side * r * 0.55, cy + r * 0.8);
        cairo_line_to(cr, cx + side * r * 0.8, cy + r * 1.15);
        Outline(cr, INK, r * 0.12);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    LinearFill(cr, 0, cy - r, Rgb::Hex("#ff7f6a"), 0, cy + r, Rgb::Hex("#c84030"));
    cairo_fill_preserve(cr);
    Outline(cr, INK, r * 0.08);
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    Rgb::Hex("#fff8ea").Set(cr);
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // Angle 0 points to three o'clock, so multiples of 3 are the quarter hours, which get
        // longer, thicker ticks.
        double inner = i % 3 == 0 ? 0.6 : 0.66;
        cairo_move_to(cr, cx + std::cos(a) * r * inner, cy + std::sin(a) * r * inner);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.72, cy + std::sin(a) * r * 0.72);
        Outline(cr, INK, r * (i % 3 == 0 ? 0.06 : 0.03));
    }
    // Both hands at twelve: the time is up.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.55);
    Outline(cr, INK, r * 0.1);
    // The shorter hand is painted second, or the longer, wider one would hide it.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.38);
    Outline(cr, Rgb::Hex("#e25d4a"), r * 0.08);
    cairo_arc(cr, cx, cy, r * 0.08, 0, 2 * M_PI);
    INK.Set(cr);
    cairo_fill(cr);
    // Shake lines beside the bells.
    for (double side : {-1.0, 1.0}) {
        for (int k = 0; k < 2; ++k) {
            // Starts at 1.15 r and 1.3 r, clear of the bells, which end at 1.02 r.
            double x = cx + side * (r * 1.15 + k * r * 0.15);
            cairo_move_to(cr, x, cy - r * (0.95 - k * 0.1));
            cairo_line_to(cr, x + side * r * 0.1, cy - r * (0.7 - k * 0.1));
            Outline(cr, INK, r * 0.05);
        }
    }
}

} // namespace

const std::vector<UiArtSpec>& LoseArt() {
    static const std::vector<UiArtSpec> art = {
        {"Sprites/UI/lose_broken_heart", 300, 300, 0.03, BrokenHeart},
        {"Sprites/UI/lose_alarm_clock", 300, 300, 0.03, AlarmClock},
    };
    return art;
}

} // namespace contentgen
