/*
 * Paints the frames of the gameplay screen with cairo and lists them for the job list. The two
 * bars share one plank painter, and the rest build their own shapes from the same few steps: a
 * shadow first, where there is one, then a gradient fill that keeps the path, then an outline on
 * that path. Later shapes cover earlier ones, so the order of the calls is the order of the
 * layers. Sizes mostly follow the canvas, while margins and line widths are fixed pixels.
 */
#include "HudArt.h"

#include "Color.h"
#include "Image.h"

#include <cmath>

namespace contentgen {

namespace {

const Rgb INK = Rgb::Hex("#5a3418");
const Rgb CREAM = Rgb::Hex("#fff4dc");
const Rgb WOOD = Rgb::Hex("#e7b77a");

// A soft shadow under a shape, drawn as a few widening translucent strokes.
void Shadow(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The layers spread 3, 2 and 1 pixels to the sides and drop 6, 4 and 2 below. Where all three
    // overlap their 0.08 alphas build up to about 0.22, so the shadow is darkest close to the
    // shape and fades outwards.
    for (int i = 3; i >= 1; --i) {
        RoundRect(cr, x - i, y + 2 * i, w + 2 * i, h, r + i);
        cairo_set_source_rgba(cr, 0.2, 0.1, 0.05, 0.08);
        cairo_fill(cr);
    }
}

// A wooden plank with a cream face, a brown outline and a line of grain.
void Plank(cairo_t* cr, double x, double y, double w, double h, double r) {
    Shadow(cr, x, y, w, h, r);
    RoundRect(cr, x, y, w, h, r);
    LinearFill(cr, 0, y, WOOD.Light(0.35), 0, y + h, WOOD.Shade(0.92));
    cairo_fill_preserve(cr);
    Outline(cr, INK, 5);
    // The cream face sits 12 inside the wood. Its corner radius shrinks by 10 to follow the outer
    // curve, 46 becoming 36, and stops at 4 so that a small r cannot turn it negative.
    RoundRect(cr, x + 12, y + 12, w - 24, h - 24, std::max(r - 10, 4.0));
    LinearFill(cr, 0, y + 12, CREAM, 0, y + h - 12, CREAM.Shade(0.94));
    cairo_fill_preserve(cr);
    Outline(cr, WOOD.Shade(0.75), 3);
}

void TopBar(cairo_t* cr, double w, double h) {
    // The plank runs past the canvas at the top and sides, so only its lower edge shows. That edge
    // lies at h - 20, or 210 of 230, which leaves room for the outline and the 6 pixels of shadow.
    Plank(cr, -30, -40, w + 60, h + 20, 46);
}

void BottomBar(cairo_t* cr, double w, double h) {
    // The mirror case: the plank starts at 14 and ends 54 below the canvas, so only its upper edge
    // is seen.
    Plank(cr, -30, 14, w + 60, h + 40, 46);
}

void BoosterPlate(cairo_t* cr, double w, double h) {
    // At 210 the radius is 95. The shadow disc sits 6 lower and ends at 206, just inside the
    // canvas.
    double r = std::min(w, h) / 2 - 10;
    cairo_arc(cr, w / 2, h / 2 + 6, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.25, 0.12, 0.05, 0.3);
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    LinearFill(cr, 0, h / 2 - r, WOOD.Light(0.3), 0, h / 2 + r, WOOD.Shade(0.85));
    cairo_fill_preserve(cr);
    Outline(cr, INK, 5);
    cairo_arc(cr, w / 2, h / 2, r - 14, 0, 2 * M_PI);
    LinearFill(cr, 0, h / 2 - r, CREAM, 0, h / 2 + r, CREAM.Shade(0.9));
    cairo_fill(cr);
    Ellipse(cr, w / 2, h / 2 - r * 0.5, r * 0.55, r * 0.22);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
}

void Counter(cairo_t* cr, double w, double h) {
    // A corner radius of half the height makes a pill. The shadow has the same shape 6 lower and
    // shows as a crescent along the bottom.
    RoundRect(cr, 6, 10, w - 12, h - 16, (h - 16) / 2);
    cairo_set_source_rgba(cr, 0.25, 0.12, 0.05, 0.25);
    cairo_fill(cr);
    RoundRect(cr, 6, 4, w - 12, h - 16, (h - 16) / 2);
    LinearFill(cr, 0, 4, Rgb::Hex("#fbe3b8"), 0, h - 12, Rgb::Hex("#f1c98c"));
    cairo_fill_preserve(cr);
    Outline(cr, INK, 5);
}

void CatHead(cairo_t* cr, double w, double h) {
    // The head is measured in s from its centre, so it scales with the canvas. The centre lies
    // below the middle to make room for the ears: at 104, s is 41.6 and the ear tips reach about y
    // = 17.
    double cx = w / 2, cy = h * 0.58, s = w * 0.4;
    cairo_move_to(cr, cx - s, cy + 0.1 * s);
    cairo_line_to(cr, cx - 0.95 * s, cy - 1.05 * s);
    cairo_line_to(cr, cx - 0.4 * s, cy - 0.6 * s);
    cairo_curve_to(cr, cx - 0.1 * s, cy - 0.7 * s, cx + 0.1 * s, cy - 0.7 * s, cx + 0.4 * s,
                   cy - 0.6 * s);
    cairo_line_to(cr, cx + 0.95 * s, cy - 1.05 * s);
    cairo_line_to(cr, cx + s, cy + 0.1 * s);
    cairo_curve_to(cr, cx + s, cy + 0.8 * s, cx - s, cy + 0.8 * s, cx - s, cy + 0.1 * s);
    cairo_close_path(cr);
    LinearFill(cr, 0, cy - s, Rgb::Hex("#ffb45a"), 0, cy + s, Rgb::Hex("#e07a28"));
    cairo_fill_preserve(cr);
    Outline(cr, INK, 4);
    // One loop draws both eyes, with side flipping the offset from the centre line.
    for (double side : {-1.0, 1.0}) {
        Ellipse(cr, cx + side * 0.38 * s, cy - 0.05 * s, 0.1 * s, 0.16 * s);
        INK.Set(cr);
        cairo_fill(cr);
    }
    Ellipse(cr, cx, cy + 0.22 * s, 0.09 * s, 0.06 * s);
    Rgb::Hex("#f07a8a").Set(cr);
    cairo_fill(cr);
}

// Timers are night blue with a gold edge, the colours of the dusk maps they appear on.
void TimerPanel(cairo_t* cr, double w, double h) {
    RoundRect(cr, 6, 10, w - 12, h - 16, (h - 16) / 2);
    cairo_set_source_rgba(cr, 0.05, 0.05, 0.15, 0.35);
    cairo_fill(cr);
    RoundRect(cr, 6, 4, w - 12, h - 16, (h - 16) / 2);
    LinearFill(cr, 0, 4, Rgb::Hex("#4a5fa8"), 0, h - 12, Rgb::Hex("#27346a"));
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#f3c85a"), 5);
}

void SmallTimer(cairo_t* cr, double w, double h) {
    RoundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2);
    Rgb::Hex("#3a2a50").Set(cr, 0.9);
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#ffffff"), 3);
}

void Star(cairo_t* cr, double cx, double cy, double r) {
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up because y grows downwards. Even points
        // lie on the full radius and odd ones at 0.45 of it, which gives five tips.
        double a = -M_PI / 2 + i * M_PI / 5;
        double rr = i % 2 ? r * 0.45 : r;
        i ? cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr)
          : cairo_move_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
    LinearFill(cr, 0, cy - r, Rgb::Hex("#fff08a"), 0, cy + r, Rgb::Hex("#f0a020"));
    cairo_fill_preserve(cr);
    Outline(cr, INK, 4);
}

// A red ribbon with folded tails under three gold stars.
void WinBanner(cairo_t* cr, double w, double h) {
    double y = h * 0.42, bh = h * 0.36;
    Rgb red = Rgb::Hex("#e2504a");
    // The tails come first so that the ribbon hides their inner ends: at 900 wide the left tail
    // runs to 180 while the ribbon starts at 108. They hang 0.15 of the ribbon's height below it.
    for (double side : {-1.0, 1.0}) {
        double x0 = side < 0 ? 20 : w - 20;
        double x1 = side < 0 ? w * 0.2 : w * 0.8;
        cairo_move_to(cr, x0, y + bh * 0.2);
        cairo_line_to(cr, x1, y + bh * 0.2);
        cairo_line_to(cr, x1, y + bh * 1.15);
        cairo_line_to(cr, x0, y + bh * 1.15);
        // The outer edge is notched towards the middle on both sides: x is 20 + 40 = 60 on the
        // left and 880 - 40 = 840 on the right.
        cairo_line_to(cr, x0 + side * -40, y + bh * 0.68);
        cairo_close_path(cr);
        red.Shade(0.7).Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, INK, 5);
    }
    cairo_move_to(cr, w * 0.12, y);
    cairo_curve_to(cr, w * 0.35, y - 24, w * 0.65, y - 24, w * 0.88, y);
    cairo_line_to(cr, w * 0.88, y + bh);
    cairo_curve_to(cr, w * 0.65, y + bh - 24, w * 0.35, y + bh - 24, w * 0.12, y + bh);
    cairo_close_path(cr);
    LinearFill(cr, 0, y, red.Light(0.2), 0, y + bh, red.Shade(0.85));
    cairo_fill_preserve(cr);
    Outline(cr, INK, 6);
    Star(cr, w * 0.32, h * 0.25, h * 0.12);
    Star(cr, w * 0.68, h * 0.25, h * 0.12);
    Star(cr, w * 0.5, h * 0.18, h * 0.16);
}

void CountdownRing(cairo_t* cr, double w, double h) {
    // The margin of 14 holds the outer half of the 12 wide gold edge, which would otherwise be cut
    // off at the canvas.
    double r = w / 2 - 14;
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    LinearFill(cr, 0, h / 2 - r, Rgb::Hex("#6a4fb0"), 0, h / 2 + r, Rgb::Hex("#34246a"));
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#f3c85a"), 12);
    cairo_arc(cr, w / 2, h / 2, r - 26, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

} // namespace

const std::vector<UiArtSpec>& HudArt() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // Paths have no extension, as AddUiJobs adds ".png".
    static const std::vector<UiArtSpec> art = {
        {"Sprites/UI/hud_top_bar", 1080, 230, 0.1, TopBar},
        {"Sprites/UI/hud_bottom_bar", 1080, 240, 0.1, BottomBar},
        {"Sprites/UI/hud_booster_frame", 210, 210, 0.03, BoosterPlate},
        {"Sprites/UI/hud_counter", 380, 130, 0.03, Counter},
        {"Sprites/UI/hud_cat_head", 104, 104, 0.02, CatHead},
        {"Sprites/UI/hud_timer_panel", 330, 116, 0.03, TimerPanel},
        {"Sprites/UI/hud_small_timer", 170, 52, 0.02, SmallTimer},
        {"Sprites/UI/hud_win_banner", 900, 420, 0.08, WinBanner},
        {"Sprites/UI/hud_countdown_ring", 380, 380, 0.04, CountdownRing},
    };
    return art;
}

} // namespace contentgen
