/*
 * Paints the pictures for a cat collection screen: the room background, card frames and interiors,
 * locks, plates, tabs and a glow. Each painter takes a cairo context with the picture's width and
 * height and lays itself out from them. MakeArt pairs the painters with output names and sizes,
 * and CollectionArt hands out that table, built once on first use. Nothing is drawn until a caller
 * runs a painter from it.
 */
#include "CollectionArt.h"

#include "CatPainter.h"
#include "Color.h"
#include "Image.h"
#include "Props.h"
#include "UiPainter.h"

#include <cmath>
#include <string>

namespace contentgen {

namespace {

const Rgb INK = Rgb::Hex("#3a2a20");

// Only adds the pad and four toes to the path, so the caller sets a colour and fills afterwards.
// The toes fan out around straight up, at -0.825, -0.275, 0.275 and 0.825 radians.
void PawPrint(cairo_t* cr, double cx, double cy, double s) {
    Ellipse(cr, cx, cy + 0.25 * s, 0.55 * s, 0.45 * s);
    for (int i = 0; i < 4; ++i) {
        double a = -M_PI / 2 + (i - 1.5) * 0.55;
        Ellipse(cr, cx + std::cos(a) * 0.75 * s, cy + std::sin(a) * 0.65 * s, 0.2 * s, 0.25 * s);
    }
}

// Alternates outer and inner corners, starting at the top: five points give ten corners 36 degrees
// apart. `inner` is a fraction of r, so r = 12 with 0.45 puts the inner corners at 5.4. The caller
// fills the path.
void Star(cairo_t* cr, double cx, double cy, double r, double inner, int points) {
    for (int i = 0; i < points * 2; ++i) {
        double a = -M_PI / 2 + i * M_PI / points;
        double rr = i % 2 ? r * inner : r;
        double x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
        i == 0 ? cairo_move_to(cr, x, y) : cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// A string of bunting flags hanging across the wall.
void Bunting(cairo_t* cr, double w, double y, double sag) {
    static const char* colours[] = {"#e25d6a", "#f2c13a", "#4f9be0", "#5fba5f", "#f08a4b"};
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, w * 0.3, y + sag, w * 0.7, y + sag, w, y);
    Outline(cr, INK, 4);
    int flags = 11;
    for (int i = 0; i < flags; ++i) {
        // Sampling the middle of each slot keeps the flags off both ends of the string. The sixth
        // flag has t = 0.5, so with a sag of 120 its top hangs 90 below y.
        double t = (i + 0.5) / flags;
        double x = w * t;
        // The cubic's height at t (both ends at y, both handles at y + sag).
        double cy = y + sag * 3 * t * (1 - t);
        cairo_move_to(cr, x - 34, cy);
        cairo_line_to(cr, x + 34, cy);
        cairo_line_to(cr, x, cy + 78);
        cairo_close_path(cr);
        Rgb::Hex(colours[i % 5]).Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, INK, 3);
    }
}

// The collection room: a gallery wall with framed pictures and bunting over a wooden floor,
// a plant, a basket and a cat asleep on the rug.
void Room(cairo_t* cr, double w, double h) {
    LinearFill(cr, 0, 0, Rgb::Hex("#bfe3dc"), 0, h * 0.8, Rgb::Hex("#8fc9c0"));
    cairo_paint(cr);
    for (double x = 0; x < w; x += 120) {
        cairo_rectangle(cr, x, 0, 56, h * 0.8);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    cairo_fill(cr);
    // Multiples of a large step, wrapped to the wall area, scatter the prints without random
    // numbers, so each run gives the same picture. With w = 1080, i = 4 gives x = 60 + (1052 mod
    // 960) = 152. The width must be over 120.
    for (int i = 0; i < 40; ++i) {
        double x = 60 + std::fmod(i * 263.0, w - 120), y = 120 + std::fmod(i * 331.0, h * 0.6);
        PawPrint(cr, x, y, 16);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
        cairo_fill(cr);
    }
    props::Frame(cr, w * 0.2, h * 0.3, 220, 180, Rgb::Hex("#c4883f"), 11);
    props::Frame(cr, w * 0.8, h * 0.33, 180, 230, Rgb::Hex("#b0623a"), 12);
    Bunting(cr, w, h * 0.03, 120);
    // Wainscot and floor.
    cairo_rectangle(cr, 0, h * 0.8, w, h * 0.02);
    Rgb::Hex("#f7ead2").Set(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, h * 0.82, w, h * 0.18);
    LinearFill(cr, 0, h * 0.82, Rgb::Hex("#c48a58"), 0, h, Rgb::Hex("#8a5636"));
    cairo_fill(cr);
    for (double x = -40; x < w; x += 180) {
        cairo_move_to(cr, x, h * 0.82);
        cairo_line_to(cr, x - 80, h);
    }
    Outline(cr, Rgb::Hex("#7a4a2c"), 3);
    props::Rug(cr, w / 2, h * 0.93, w * 0.72, h * 0.08, Rgb::Hex("#e2646a"), Rgb::Hex("#fff3d6"));
    props::Pot(cr, w * 0.1, h * 0.9, 1.2, Rgb::Hex("#c4683f"), Rgb::Hex("#5f9e45"), 5);
    props::Basket(cr, w * 0.9, h * 0.92, 1.0, Rgb::Hex("#c99a5a"));
    cairo_save(cr);
    // At scale 1.4 the 260 by 172 curl box covers about 364 by 241, so these offsets place it near
    // the middle of the width, with its lower edge about 9 pixels above 0.94 h.
    cairo_translate(cr, w * 0.5 - 190, h * 0.94 - 250);
    cairo_scale(cr, 1.4, 1.4);
    CatPainter::Draw(cr, Pose::Curl, CatPainter::CoatNamed("grey"), true, true);
    cairo_restore(cr);
}

// A near-white card with a soft drop shadow; the layout tints it.
void CardFrame(cairo_t* cr, double w, double h) {
    // The shadow is the card's own shape moved down 8 pixels and painted first, so only a strip
    // below the card shows. At h = 500 the card ends at 488 and the shadow at 496, both inside the
    // picture.
    RoundRect(cr, 6, 14, w - 12, h - 18, 40);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.08, 0.3);
    cairo_fill(cr);
    RoundRect(cr, 6, 6, w - 12, h - 18, 40);
    LinearFill(cr, 0, 0, Rgb::Hex("#ffffff"), 0, h, Rgb::Hex("#e6e0d8"));
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#8a6a52"), 5);
}

// The inside of a normal card: a sunny windowsill with a cushion to sit on.
void CardNormal(cairo_t* cr, double w, double h) {
    RoundRect(cr, 0, 0, w, h, 30);
    // Rounds the corners of everything that follows, including the full-canvas paints. There is no
    // save here, so the clip is still set on return.
    cairo_clip(cr);
    LinearFill(cr, 0, 0, Rgb::Hex("#fff4d8"), 0, h, Rgb::Hex("#ffd9a8"));
    cairo_paint(cr);
    cairo_pattern_t* sun = cairo_pattern_create_radial(w / 2, h * 0.4, 0, w / 2, h * 0.4, w * 0.6);
    cairo_pattern_add_color_stop_rgba(sun, 0, 1, 1, 1, 0.7);
    // The last stop needs zero alpha because cairo extends a gradient's end colour outwards and
    // the paint covers the whole card.
    cairo_pattern_add_color_stop_rgba(sun, 1, 1, 1, 1, 0);
    cairo_set_source(cr, sun);
    cairo_paint(cr);
    cairo_pattern_destroy(sun);
    Ellipse(cr, w / 2, h * 0.66, w * 0.42, h * 0.06);
    LinearFill(cr, 0, h * 0.6, Rgb::Hex("#7fc4b8"), 0, h * 0.72, Rgb::Hex("#4f9a8c"));
    cairo_fill_preserve(cr);
    Outline(cr, INK, 3);
    cairo_rectangle(cr, 0, h * 0.74, w, h * 0.26);
    Rgb::Hex("#c48a58").Set(cr);
    cairo_fill(cr);
}

// The inside of a legendary card: a starry night sky with a golden glow.
void CardLegend(cairo_t* cr, double w, double h) {
    RoundRect(cr, 0, 0, w, h, 30);
    cairo_clip(cr);
    LinearFill(cr, 0, 0, Rgb::Hex("#2a2f6e"), 0, h, Rgb::Hex("#6a3d8a"));
    cairo_paint(cr);
    cairo_pattern_t* glow =
        cairo_pattern_create_radial(w / 2, h * 0.4, 0, w / 2, h * 0.4, w * 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.85, 0.35, 0.75);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.8, 0.3, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    for (int i = 0; i < 14; ++i) {
        double x = 20 + std::fmod(i * 97.0, w - 40), y = 20 + std::fmod(i * 151.0, h * 0.6);
        // Radii cycle through 6, 9 and 12. At h = 472 the centres stay above y = 304, clear of the
        // ledge that starts at 349.
        Star(cr, x, y, 6 + i % 3 * 3, 0.45, 5);
        Rgb::Hex("#fff4b0").Set(cr);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, h * 0.74, w, h * 0.26);
    Rgb::Hex("#3a2a5a").Set(cr);
    cairo_fill(cr);
}

// Darkens a locked card's picture.
void Veil(cairo_t* cr, double w, double h) {
    RoundRect(cr, 0, 0, w, h, 30);
    cairo_set_source_rgba(cr, 0.18, 0.12, 0.1, 0.55);
    cairo_fill(cr);
}

void Padlock(cairo_t* cr, double w, double h, const Rgb& body) {
    cairo_arc(cr, w / 2, h * 0.42, w * 0.22, M_PI, 2 * M_PI);
    cairo_line_to(cr, w * 0.72, h * 0.5);
    Outline(cr, INK, w * 0.12);
    cairo_arc(cr, w / 2, h * 0.42, w * 0.22, M_PI, 2 * M_PI);
    cairo_line_to(cr, w * 0.72, h * 0.5);
    cairo_move_to(cr, w * 0.28, h * 0.42);
    cairo_line_to(cr, w * 0.28, h * 0.5);
    Outline(cr, Rgb::Hex("#c8ccd4"), w * 0.07);
    // The body is painted over the shackle, whose legs end at 0.5 h while the body starts at 0.46
    // h, so their ends stay hidden.
    RoundRect(cr, w * 0.18, h * 0.46, w * 0.64, h * 0.46, w * 0.1);
    LinearFill(cr, 0, h * 0.46, body.Light(0.3), 0, h * 0.92, body.Shade(0.8));
    cairo_fill_preserve(cr);
    Outline(cr, INK, 5);
    Ellipse(cr, w / 2, h * 0.64, w * 0.06, w * 0.06);
    cairo_move_to(cr, w / 2, h * 0.66);
    cairo_line_to(cr, w / 2, h * 0.78);
    Outline(cr, INK, w * 0.05);
}

// Draws a pill over a darker copy set 4 pixels lower, which shows as a bottom edge. The radius is
// half the pill's height: an 84 high plate has a 72 high pill with radius 36. The height must be
// over 12.
void Plate(cairo_t* cr, double w, double h, const Rgb& color, const Rgb& line) {
    RoundRect(cr, 4, 8, w - 8, h - 12, (h - 12) / 2);
    color.Shade(0.6).Set(cr);
    cairo_fill(cr);
    RoundRect(cr, 4, 4, w - 8, h - 12, (h - 12) / 2);
    LinearFill(cr, 0, 4, color.Light(0.2), 0, h - 8, color.Shade(0.9));
    cairo_fill_preserve(cr);
    Outline(cr, line, 4);
}

void TitlePlate(cairo_t* cr, double w, double h) {
    PaintRibbon(cr, w, h, Rgb::Hex("#e25d6a"), false);
    for (double x : {0.18, 0.82}) {
        PawPrint(cr, w * x, h * 0.45, h * 0.13);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_fill(cr);
    }
}

void Glow(cairo_t* cr, double w, double h) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.7, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 0.85, 0.45, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.4, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        // Wedges start 30 degrees apart and are about 13 degrees wide. cairo_arc itself adds the
        // line from the centre to the start of the arc.
        cairo_move_to(cr, w / 2, h / 2);
        cairo_arc(cr, w / 2, h / 2, w * 0.48, a, a + M_PI / 14);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 0.85, 0.25);
    cairo_fill(cr);
}

std::vector<UiArtSpec> MakeArt() {
    auto plate = [](const char* color, const char* line) {
        // Captures by value because the painter runs after this factory has returned. The captured
        // pointers refer to string literals, which live for the whole program.
        return [=](cairo_t* cr, double w, double h) {
            Plate(cr, w, h, Rgb::Hex(color), Rgb::Hex(line));
        };
    };
    auto lock = [](const char* color) {
        return [=](cairo_t* cr, double w, double h) { Padlock(cr, w, h, Rgb::Hex(color)); };
    };
    const std::string dir = "Sprites/Collection/";
    return {
        {dir + "collection_bg", 1080, 1920, 0.6, Room},
        {dir + "card_frame", 360, 500, 0.02, CardFrame},
        {dir + "card_bg_normal", 332, 472, 0.02, CardNormal},
        {dir + "card_bg_legend", 332, 472, 0.02, CardLegend},
        {dir + "card_veil", 332, 472, 0.02, Veil},
        {dir + "lock_normal", 150, 150, 0.02, lock("#8fa3b8")},
        {dir + "lock_legend", 150, 150, 0.02, lock("#f2c13a")},
        {dir + "name_plate", 320, 84, 0.02, plate("#b0623a", "#5a3018")},
        {dir + "tab_on", 360, 120, 0.02, plate("#f08a4b", "#8a4f24")},
        {dir + "tab_off", 360, 120, 0.02, plate("#fff3e0", "#b08a6a")},
        {dir + "count_plate", 300, 70, 0.02, plate("#fff8ea", "#b08a6a")},
        {dir + "title_plate", 640, 150, 0.02, TitlePlate},
        {dir + "paw", 64, 64, 0.02,
         [](cairo_t* cr, double w, double h) {
             PawPrint(cr, w / 2, h * 0.52, w * 0.26);
             Rgb::Hex("#b0623a").Set(cr);
             cairo_fill(cr);
         }},
        {dir + "icon_glow", 560, 560, 0.05, Glow},
    };
}

} // namespace

const std::vector<UiArtSpec>& CollectionArt() {
    static const std::vector<UiArtSpec> art = MakeArt();
    return art;
}

} // namespace contentgen
