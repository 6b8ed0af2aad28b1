/*
 * Draws a leaf pile, a snowman and a snowy pine from simple cairo paths, back to front: the soft
 * shadow, then the body, then details over it. Shapes are measured upwards from the base point.
 * Many go through Outlined, which fills the current path and then strokes it, so a path must be
 * complete before that call.
 */
#include "Props.h"

#include <cmath>

// Props of the autumn and winter themes: leaf piles, snowmen and snowy pines.
namespace contentgen::props {

namespace {

void Outlined(cairo_t* cr, const Rgb& fill, double width) {
    fill.Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, fill.Mix(Rgb::Hex("#2a1e16"), 0.6), width);
}

} // namespace

void LeafPile(cairo_t* cr, double x, double y, double w, double h, const Rgb& leaf, uint64_t seed) {
    Rng rng(seed);
    SoftShadow(cr, x, y, w * 0.55, h * 0.14, 0.3);
    // A low mound, then loose leaves on it in the season's reds, oranges and yellows.
    Blob(cr, x, y - h * 0.4, w / 2, h * 0.45, 9, 0.12, rng.Next());
    cairo_save(cr);
    // The mound is centred at y - 0.4h with a radius of 0.45h, so it reaches about 0.05h below the
    // base; the clip cuts it flat at y.
    cairo_rectangle(cr, x - w, y - 2 * h, 2 * w, 2 * h);
    cairo_clip(cr);
    Outlined(cr, leaf.Shade(0.8), 3);
    cairo_restore(cr);
    static const char* tones[] = {"#d9652a", "#e8a234", "#b8442a", "#c98a3a", "#f0c050"};
    int n = int(w * h / 500);
    for (int i = 0; i < n; ++i) {
        double t = rng.Range(-1, 1);
        double lx = x + t * w * 0.46;
        // The upper limit follows a half ellipse, y - 0.85h in the middle and y at the rim. At the
        // rim it lies below y - 6, and Range then draws from the few pixels between the two.
        double top = y - h * 0.85 * std::sqrt(std::max(0.0, 1 - t * t));
        double ly = rng.Range(top, y - 6);
        cairo_save(cr);
        cairo_translate(cr, lx, ly);
        cairo_rotate(cr, rng.Range(0, M_PI));
        Ellipse(cr, 0, 0, rng.Range(9, 15), rng.Range(5, 8));
        Rgb tone = Rgb::Hex(tones[rng.Next() % 5]).Mix(leaf, 0.25);
        Outlined(cr, tone, 1.5);
        cairo_restore(cr);
    }
}

void Snowman(cairo_t* cr, double x, double y, double s, const Rgb& scarf) {
    SoftShadow(cr, x, y, 90 * s, 18 * s, 0.35);
    Rgb snow = Rgb::Hex("#f6f9fc");
    const double radii[] = {62, 46, 34};
    double cy = y;
    for (double r : radii) {
        cy -= r * s;
        cairo_arc(cr, x, cy, r * s, 0, 2 * M_PI);
        LinearFill(cr, x - r * s, cy - r * s, snow, x + r * s, cy + r * s, Rgb::Hex("#c9d6e4"));
        cairo_fill_preserve(cr);
        Outline(cr, Rgb::Hex("#5a6678"), 3.5);
        // Going on by only three quarters of a radius lets the balls overlap. At s = 1 their
        // centres are y - 62, y - 154.5 and y - 223.
        cy -= r * s * 0.75;
    }
    // Takes back the loop's last step to get the top ball's centre, so 34 must equal the last
    // radius.
    double head = cy + 34 * s * 0.75;
    for (double ex : {-11.0, 11.0}) {
        cairo_arc(cr, x + ex * s, head - 8 * s, 4.5 * s, 0, 2 * M_PI);
        Rgb::Hex("#2a2a30").Set(cr);
        cairo_fill(cr);
    }
    cairo_move_to(cr, x, head);
    cairo_line_to(cr, x + 26 * s, head + 4 * s);
    cairo_line_to(cr, x, head + 8 * s);
    cairo_close_path(cr);
    Outlined(cr, Rgb::Hex("#f08a2a"), 2);
    double neck = head + 30 * s;
    RoundRect(cr, x - 36 * s, neck - 8 * s, 72 * s, 16 * s, 8 * s);
    Outlined(cr, scarf, 3);
    for (double side : {-1.0, 1.0}) {
        cairo_move_to(cr, x + side * 40 * s, neck + 50 * s);
        cairo_line_to(cr, x + side * 95 * s, neck + 10 * s);
        Outline(cr, Rgb::Hex("#6b4a32"), 5 * s);
    }
}

void Pine(cairo_t* cr, double x, double y, double s, const Rgb& needles, uint64_t seed) {
    Rng rng(seed);
    SoftShadow(cr, x, y, 150 * s, 36 * s, 0.4);
    RoundRect(cr, x - 16 * s, y - 80 * s, 32 * s, 80 * s, 6 * s);
    Outlined(cr, Rgb::Hex("#6b4a32"), 4);
    for (int tier = 0; tier < 3; ++tier) {
        // At s = 1 the bases are y - 60, y - 170 and y - 280. Each tier is 170 high, so the next
        // one covers the top 60 pixels of the tier below.
        double base = y - 60 * s - tier * 110 * s, half = (150 - tier * 38) * s;
        double top = base - 170 * s;
        cairo_move_to(cr, x - half, base);
        cairo_line_to(cr, x, top);
        cairo_line_to(cr, x + half, base);
        cairo_close_path(cr);
        Outlined(cr, needles.Shade(0.85 + 0.07 * tier), 4);
        // Snow on the tier's upper slopes.
        cairo_move_to(cr, x - half * 0.55, top + (base - top) * 0.55);
        cairo_line_to(cr, x, top + 4 * s);
        cairo_line_to(cr, x + half * 0.55, top + (base - top) * 0.55);
        // Five points from right to left, t = 0.5 down to -0.5, make the ragged lower edge.
        for (double t = 0.5; t > -0.55; t -= 0.25) {
            cairo_line_to(cr, x + half * t, top + (base - top) * (0.45 + rng.Range(0, 0.12)));
        }
        cairo_close_path(cr);
        Rgb::Hex("#f6f9fc").Set(cr, 0.95);
        cairo_fill(cr);
    }
}

} // namespace contentgen::props
