/*
 * Draws the game's interface pictures, icons, backgrounds and particle sprites with cairo and
 * writes them out as PNG files. MakeArt builds a table in which each entry pairs an output path
 * and pixel size with a drawing function, UiArt keeps that table for the life of the program, and
 * BuildUiArt renders one entry onto a new image. The helpers above the table either paint a
 * finished shape or just add a path that the caller must then fill. They share the state of the
 * cairo context (current path, source colour, transform, dash), so the order of calls matters:
 * later shapes cover earlier ones, and a changed transform or dash carries over until it is
 * undone.
 */
#include "UiPainter.h"

#include "CatPainter.h"
#include "Image.h"
#include "Props.h"
#include "Rng.h"

#include <cmath>

namespace contentgen {

namespace {

// Dark brown shared by icon outlines and lettering, so that separately drawn pictures look like
// one set.
const Rgb INK = Rgb::Hex("#3a2a20");

// Centres the text on (cx, cy) by its inked box, not by its baseline or advance width, so words
// with and without descenders get different baselines. The outline is stroked first and the fill
// goes on top, which hides the inner half of the stroke: an outlineWidth of 12 shows as about 6 px
// around the letters.
void Text(cairo_t* cr, const std::string& text, double cx, double cy, double size, const Rgb& fill,
          const Rgb& outline, double outlineWidth) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    // The size must be set before measuring, because the extents depend on it.
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The bearings are the offset from the pen position to the inked box. With width 100,
    // x_bearing 4 and cx 260 the pen starts at 206, so the ink runs from 210 to 310, centred on
    // 260.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, text.c_str());
    outline.Set(cr);
    cairo_set_line_width(cr, outlineWidth);
    // Preserving the path lets the fill below reuse the same glyph outlines.
    cairo_stroke_preserve(cr);
    fill.Set(cr);
    cairo_fill(cr);
}

// A glossy pill: the shape of every button. Border 40 px on each side is safe for nine-slicing.
void Pill(cairo_t* cr, double w, double h, const Rgb& color) {
    // The cap keeps corners alike on taller buttons: h = 140 gives 49 and h = 170 gives 59.5, and
    // both become 48.
    double r = std::min(h * 0.35, 48.0);
    // The dark base is drawn first and sits lower than the face. At h = 140 it spans y 10 to 136
    // and the face 4 to 128, so an 8 px lip shows at the bottom and makes the button look raised.
    RoundRect(cr, 4, 10, w - 8, h - 14, r);
    color.Shade(0.6).Set(cr);
    cairo_fill(cr);
    RoundRect(cr, 4, 4, w - 8, h - 16, r);
    LinearFill(cr, 0, 4, color.Light(0.25), 0, h - 12, color.Shade(0.9));
    cairo_fill_preserve(cr);
    Outline(cr, color.Shade(0.5), 4);
    // Gloss over the upper part of the face, 38% of its height. It is translucent white, so it
    // works on any button colour.
    RoundRect(cr, 18, 12, w - 36, (h - 16) * 0.38, r * 0.7);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
}

// Round counterpart of Pill, with the same lip, gradient and gloss. The 6 px taken off the radius
// make room for the base, which is shifted down by 4: at 160 x 160 the radius is 74 and the base
// ends at y 158. The path must be empty on entry, since cairo_arc would otherwise draw a line from
// the current point.
void Circle(cairo_t* cr, double w, double h, const Rgb& color) {
    double r = std::min(w, h) / 2 - 6;
    cairo_arc(cr, w / 2, h / 2 + 4, r, 0, 2 * M_PI);
    color.Shade(0.6).Set(cr);
    cairo_fill(cr);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    LinearFill(cr, 0, h / 2 - r, color.Light(0.25), 0, h / 2 + r, color.Shade(0.9));
    cairo_fill_preserve(cr);
    Outline(cr, color.Shade(0.5), 4);
    Ellipse(cr, w / 2, h / 2 - r * 0.45, r * 0.6, r * 0.3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.3);
    cairo_fill(cr);
}

// Two mirrored curves run from the bottom tip to the notch and back. The control points lie up to
// 1.3 * s out, but the curve itself reaches only about 0.87 * s to each side, so s = 48 gives a
// heart roughly 83 px wide before its outline.
void Heart(cairo_t* cr, double cx, double cy, double s, const Rgb& fill, const Rgb& line) {
    cairo_move_to(cr, cx, cy + 0.9 * s);
    cairo_curve_to(cr, cx - 1.3 * s, cy, cx - 1.0 * s, cy - 1.0 * s, cx, cy - 0.45 * s);
    cairo_curve_to(cr, cx + 1.0 * s, cy - 1.0 * s, cx + 1.3 * s, cy, cx, cy + 0.9 * s);
    cairo_close_path(cr);
    LinearFill(cr, 0, cy - s, fill.Light(0.3), 0, cy + s, fill.Shade(0.85));
    cairo_fill_preserve(cr);
    Outline(cr, line, s * 0.08);
}

// (cx, cy) is the centre of the lens, not of the whole picture: the handle runs on to 0.85 * s
// down and right. Callers therefore place it up and left of the middle. In the 160 px hint icon
// the centre is at 67.2 and s is 88, so the handle's line ends at 142.
void Magnifier(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx + 0.35 * s, cy + 0.35 * s);
    cairo_line_to(cr, cx + 0.85 * s, cy + 0.85 * s);
    Outline(cr, Rgb::Hex("#6b4a2a"), 0.22 * s);
    // The ring is drawn after the handle so that it covers the handle's inner end, which starts
    // about 0.495 * s from the centre, under the ring's stroke.
    cairo_arc(cr, cx, cy, 0.5 * s, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.75, 0.92, 1, 0.9);
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#f2b642"), 0.14 * s);
    Ellipse(cr, cx - 0.18 * s, cy - 0.18 * s, 0.15 * s, 0.09 * s);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
    cairo_fill(cr);
}

// Adds a closed star path and paints nothing, so the caller must fill or stroke it. `inner` is the
// radius of the notches as a fraction of r: 0.22 with 4 points gives a thin sparkle, 0.75 with 8
// points a cog.
void Star(cairo_t* cr, double cx, double cy, double r, double inner, int points) {
    // Starts a fresh subpath so that the first line_to does not connect to an earlier point.
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        // The first vertex points straight up, then tips and notches alternate. With 5 points
        // there are 10 vertices, 36 degrees apart.
        double a = -M_PI / 2 + i * M_PI / points;
        double rr = i % 2 ? r * inner : r;
        cairo_line_to(cr, cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    cairo_close_path(cr);
}

// The stick is stroked twice along the same line, dark and wide, then purple and narrower, which
// leaves a dark rim of 0.02 * w on each side. The big star comes afterwards to cover the stick's
// upper end.
void Wand(cairo_t* cr, double w, double h) {
    cairo_move_to(cr, w * 0.2, h * 0.82);
    cairo_line_to(cr, w * 0.62, h * 0.4);
    Outline(cr, INK, w * 0.11);
    cairo_move_to(cr, w * 0.2, h * 0.82);
    cairo_line_to(cr, w * 0.62, h * 0.4);
    Outline(cr, Rgb::Hex("#8a5ad9"), w * 0.07);
    Star(cr, w * 0.68, h * 0.32, w * 0.24, 0.45, 5);
    LinearFill(cr, 0, h * 0.1, Rgb::Hex("#fff6a0"), 0, h * 0.55, Rgb::Hex("#f2b020"));
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#a06a10"), w * 0.03);
    // Small sparks, given as fractions of the picture's width and height.
    for (auto [x, y] : {std::pair{0.3, 0.25}, {0.9, 0.6}, {0.85, 0.12}}) {
        Star(cr, w * x, h * y, w * 0.06, 0.4, 4);
        cairo_set_source_rgb(cr, 1, 1, 0.8);
        cairo_fill(cr);
    }
}

// The clock is taller above its centre than below: the button on top starts 1.3 * r up, while the
// rim ends about 1.04 * r down. Callers set cy below the middle to balance this. The 140 px timer
// uses cy = 78.4 and r = 50.4, so it spans about y 13 to 131.
void Clock(cairo_t* cr, double cx, double cy, double r, const Rgb& face) {
    RoundRect(cr, cx - r * 0.2, cy - r * 1.3, r * 0.4, r * 0.3, r * 0.06);
    Rgb::Hex("#e25d4a").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, r * 0.06);
    // Drawn after the button, so the rim's outline overlaps the button's lower edge.
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    Rgb::Hex("#e25d4a").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, INK, r * 0.08);
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    face.Set(cr);
    cairo_fill(cr);
    // Both hands are separate subpaths of one path, stroked together.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.55);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.4, cy + r * 0.1);
    Outline(cr, INK, r * 0.1);
}

void Ribbon(cairo_t* cr, double w, double h, const Rgb& color, bool legend) {
    // The tails come first because the front band must cover their inner ends. `side` mirrors the
    // shape: at w = 520 the left tail runs from x 0 to 83.2 with its notch at 31.2, and the band
    // starts at 52.
    for (double side : {-1.0, 1.0}) {
        double x = side < 0 ? 0 : w;
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, x - side * w * 0.16, h * 0.3);
        cairo_line_to(cr, x - side * w * 0.16, h * 0.95);
        cairo_line_to(cr, x, h * 0.95);
        cairo_line_to(cr, x - side * w * 0.06, h * 0.62);
        cairo_close_path(cr);
        color.Shade(0.7).Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, color.Shade(0.45), 4);
    }
    // The band's lower edge is its upper edge moved down by 0.7 * h, with the same bend, so the
    // band has an even height along its width.
    cairo_move_to(cr, w * 0.1, h * 0.1);
    cairo_curve_to(cr, w * 0.4, h * 0.02, w * 0.6, h * 0.02, w * 0.9, h * 0.1);
    cairo_line_to(cr, w * 0.9, h * 0.8);
    cairo_curve_to(cr, w * 0.6, h * 0.72, w * 0.4, h * 0.72, w * 0.1, h * 0.8);
    cairo_close_path(cr);
    LinearFill(cr, 0, 0, color.Light(0.25), 0, h * 0.8, color.Shade(0.85));
    cairo_fill_preserve(cr);
    Outline(cr, color.Shade(0.45), 4);
    // The stars sit near the two ends of the band, which leaves its middle free.
    if (legend) {
        for (double x : {0.16, 0.84}) {
            Star(cr, w * x, h * 0.42, h * 0.16, 0.45, 5);
            Rgb::Hex("#fff4b0").Set(cr);
            cairo_fill(cr);
        }
    }
}

// Three nested layers: a translucent shadow, the orange frame and the cream card. At h = 900 they
// end at y 896, 888 and 864, so the shadow shows for 8 px and the frame is 24 px thick on all four
// sides. Margins and corner radii are fixed pixels and do not grow with the panel.
void Panel(cairo_t* cr, double w, double h) {
    RoundRect(cr, 6, 14, w - 12, h - 18, 56);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.08, 0.35);
    cairo_fill(cr);
    RoundRect(cr, 6, 6, w - 12, h - 18, 56);
    Rgb::Hex("#f2a65a").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#8a4f24"), 6);
    RoundRect(cr, 30, 30, w - 60, h - 66, 40);
    LinearFill(cr, 0, 30, Rgb::Hex("#fff8ea"), 0, h - 36, Rgb::Hex("#fbe7c8"));
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#d08a4a"), 4);
}

// The radius comes from the width alone, so h should not be smaller than w. At w = 800 it is 384,
// and the backing disc of 394 leaves 6 px to the edge.
void Wheel(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = w / 2 - 16;
    cairo_arc(cr, cx, cy, r + 10, 0, 2 * M_PI);
    Rgb::Hex("#8a4f24").Set(cr);
    cairo_fill(cr);
    // Colours and labels are indexed by the same segment number as the icon choice below.
    // Reordering one of them without the others changes which picture goes with which amount.
    static const char* colors[] = {"#f2b642", "#5aa8e2", "#6fbf73",
                                   "#e25d6a", "#9b6fd1", "#f08a4b"};
    static const char* labels[] = {"x3", "x6", "x2", "x3", "x12", "x1"};
    // Segment i is centred 60 * i degrees clockwise from the top, so turning the wheel by
    // +60 * i degrees (counter-clockwise) brings it under the pointer at the top.
    for (int i = 0; i < 6; ++i) {
        // Cairo's y axis points down, so growing angles turn clockwise: i = 0 is at -90 degrees,
        // the top, and i = 1 at -30 degrees, the upper right. Each slice reaches 30 degrees to
        // either side of its middle.
        double mid = -M_PI / 2 + i * M_PI / 3;
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, mid - M_PI / 6, mid + M_PI / 6);
        cairo_close_path(cr);
        LinearFill(cr, cx, cy, Rgb::Hex(colors[i]).Light(0.3), cx + std::cos(mid) * r,
                   cy + std::sin(mid) * r, Rgb::Hex(colors[i]));
        cairo_fill_preserve(cr);
        Outline(cr, Rgb::Hex("#fff8ea"), 6);
        double ix = cx + std::cos(mid) * r * 0.62, iy = cy + std::sin(mid) * r * 0.62;
        // From here the icon and label use local coordinates with their origin at 62% of the
        // radius. The offsets and sizes are fixed units that suit an 800-wide wheel, so draw a
        // smaller wheel by scaling the context, as icon_spin does, not by passing a smaller w.
        cairo_save(cr);
        cairo_translate(cr, ix, iy);
        // Turns local "up" towards the rim. Segment 3 is thus drawn upside down at the bottom and
        // reads upright once the wheel has brought it to the top.
        cairo_rotate(cr, mid + M_PI / 2);
        // Segment 0 shows a large magnifier and segment 2 a clock; the other four show a small
        // magnifier on a framed card.
        if (i == 0) {
            Magnifier(cr, -6, -22, 44);
        } else if (i == 2) {
            Clock(cr, 0, -20, 32, Rgb::Hex("#fff8ea"));
        } else {
            cairo_rectangle(cr, -26, -46, 52, 52);
            Rgb::Hex("#fff0c8").Set(cr);
            cairo_fill_preserve(cr);
            Outline(cr, INK, 4);
            Magnifier(cr, -4, -24, 22);
        }
        Text(cr, labels[i], 0, 40, 40, Rgb::Hex("#ffffff"), INK, 6);
        cairo_restore(cr);
    }
    // The hub covers the point where the six slices meet.
    cairo_arc(cr, cx, cy, r * 0.14, 0, 2 * M_PI);
    LinearFill(cr, 0, cy - 40, Rgb::Hex("#ffe58a"), 0, cy + 40, Rgb::Hex("#e0a020"));
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#8a5a10"), 5);
    // Eighteen studs, 20 degrees apart. With centres at r + 2 and radius 7 they reach r + 9, just
    // inside the backing disc of r + 10.
    for (int i = 0; i < 18; ++i) {
        double a = i * M_PI / 9;
        cairo_arc(cr, cx + std::cos(a) * (r + 2), cy + std::sin(a) * (r + 2), 7, 0, 2 * M_PI);
        Rgb::Hex("#fff2a8").Set(cr);
        cairo_fill(cr);
    }
}

// `icon` picks the symbol: 0 a speaker, 1 a musical note, and any other value a vibrating phone.
// The off state differs in two ways, a grey disc and a red slash, so it does not depend on colour
// alone.
void Toggle(cairo_t* cr, double w, double h, bool on, int icon) {
    Circle(cr, w, h, on ? Rgb::Hex("#6fbf73") : Rgb::Hex("#a0a4ac"));
    cairo_save(cr);
    // The symbols are drawn around (0, 0) in units of s, which is 39.2 for a 140 px button.
    cairo_translate(cr, w / 2, h / 2);
    double s = w * 0.28;
    Rgb white = Rgb::Hex("#ffffff");
    if (icon == 0) {
        cairo_move_to(cr, -s * 0.8, -s * 0.3);
        cairo_line_to(cr, -s * 0.3, -s * 0.3);
        cairo_line_to(cr, s * 0.2, -s * 0.8);
        cairo_line_to(cr, s * 0.2, s * 0.8);
        cairo_line_to(cr, -s * 0.3, s * 0.3);
        cairo_line_to(cr, -s * 0.8, s * 0.3);
        cairo_close_path(cr);
        white.Set(cr);
        cairo_fill(cr);
        // The sound wave, an arc of 0.8 radians to either side of the horizontal. The fill above
        // has already cleared the speaker's path, so no line joins the two.
        cairo_arc(cr, s * 0.2, 0, s * 0.55, -0.8, 0.8);
        Outline(cr, white, s * 0.14);
    } else if (icon == 1) {
        // Stem, beam and second stem form one open line. The note heads are filled afterwards over
        // the lower ends of both stems.
        cairo_move_to(cr, -s * 0.3, s * 0.55);
        cairo_line_to(cr, -s * 0.3, -s * 0.7);
        cairo_line_to(cr, s * 0.6, -s * 0.9);
        cairo_line_to(cr, s * 0.6, s * 0.35);
        Outline(cr, white, s * 0.16);
        Ellipse(cr, -s * 0.5, s * 0.6, s * 0.28, s * 0.22);
        Ellipse(cr, s * 0.4, s * 0.4, s * 0.28, s * 0.22);
        white.Set(cr);
        cairo_fill(cr);
    } else {
        RoundRect(cr, -s * 0.4, -s * 0.8, s * 0.8, s * 1.6, s * 0.15);
        Outline(cr, white, s * 0.16);
        // A zigzag on each side of the phone, mirrored by `side`.
        for (double side : {-1.0, 1.0}) {
            cairo_move_to(cr, side * s * 0.65, -s * 0.4);
            cairo_line_to(cr, side * s * 0.85, -s * 0.15);
            cairo_line_to(cr, side * s * 0.65, s * 0.1);
            cairo_line_to(cr, side * s * 0.85, s * 0.35);
            Outline(cr, white, s * 0.1);
        }
    }
    // Drawn last so that the slash lies over the symbol, and before the restore because it uses
    // the centred coordinates.
    if (!on) {
        cairo_move_to(cr, -s, -s);
        cairo_line_to(cr, s, s);
        Outline(cr, Rgb::Hex("#e25d4a"), s * 0.22);
    }
    cairo_restore(cr);
}

// Adds the head's outline as a closed path for the caller to fill. It is not symmetric about cy:
// the ears rise 1.05 * s above it, while the chin's curve ends about 0.625 * s below it. That is
// why cat_mask passes 0.58 * h, which at 512 px puts the head between about y 71 and 431.
void CatHead(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s, cy + 0.1 * s);
    cairo_line_to(cr, cx - 0.95 * s, cy - 1.05 * s);
    cairo_line_to(cr, cx - 0.4 * s, cy - 0.6 * s);
    cairo_curve_to(cr, cx - 0.1 * s, cy - 0.7 * s, cx + 0.1 * s, cy - 0.7 * s, cx + 0.4 * s,
                   cy - 0.6 * s);
    cairo_line_to(cr, cx + 0.95 * s, cy - 1.05 * s);
    cairo_line_to(cr, cx + s, cy + 0.1 * s);
    cairo_curve_to(cr, cx + s, cy + 0.8 * s, cx - s, cy + 0.8 * s, cx - s, cy + 0.1 * s);
    cairo_close_path(cr);
}

// Builds the pad and four toes for the caller to fill. The toes fan out around straight up at
// -0.825, -0.275, 0.275 and 0.825 radians.
void Paw(cairo_t* cr, double cx, double cy, double s) {
    Ellipse(cr, cx, cy + 0.25 * s, 0.55 * s, 0.45 * s);
    for (int i = 0; i < 4; ++i) {
        double a = -M_PI / 2 + (i - 1.5) * 0.55;
        Ellipse(cr, cx + std::cos(a) * 0.75 * s, cy + std::sin(a) * 0.65 * s, 0.2 * s, 0.25 * s);
    }
}

// A scene for the lobby and the loading screen: a cosy window seat with a sleeping cat.
void CosyScene(cairo_t* cr, double w, double h, bool title) {
    // The gradient is painted over the whole surface, so this must be the first layer. Everything
    // after it is laid from back to front.
    LinearFill(cr, 0, 0, Rgb::Hex("#ffd9a8"), 0, h, Rgb::Hex("#f7a66b"));
    cairo_paint(cr);
    // Wallpaper stripes, 40 px wide every 90 px, collected into one path and filled together. A
    // width of 1080 gives 12 of them.
    for (double x = 0; x < w; x += 90) {
        cairo_rectangle(cr, x, 0, 40, h);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_fill(cr);
    props::Window(cr, w / 2, h * 0.5, w * 0.6, h * 0.3, Rgb::Hex("#fff3e0"), Rgb::Hex("#e2646a"),
                  false);
    // The floor takes the bottom 28% of the scene, and the rug, pot, basket and cat are drawn over
    // it.
    cairo_rectangle(cr, 0, h * 0.72, w, h * 0.28);
    LinearFill(cr, 0, h * 0.72, Rgb::Hex("#b97a4f"), 0, h, Rgb::Hex("#8a5636"));
    cairo_fill(cr);
    props::Rug(cr, w / 2, h * 0.85, w * 0.8, h * 0.1, Rgb::Hex("#6fb8a0"), Rgb::Hex("#fff3d6"));
    props::Pot(cr, w * 0.12, h * 0.8, 1.3, Rgb::Hex("#c4683f"), Rgb::Hex("#5f9e45"), 3);
    props::Basket(cr, w * 0.85, h * 0.82, 1.2, Rgb::Hex("#c99a5a"));
    cairo_save(cr);
    // The translation comes before the scaling, so its offsets are in scene pixels. Point (130,
    // 172) of the cat's own drawing is doubled to (260, 344) and lands at (0.5 * w, 0.83 * h). The
    // cat stays at twice its size whatever w and h are.
    cairo_translate(cr, w * 0.5 - 260, h * 0.83 - 344);
    cairo_scale(cr, 2, 2);
    CatPainter::Draw(cr, Pose::Curl, CatPainter::CoatNamed("orange"), false, true);
    cairo_restore(cr);
    if (title) {
        Text(cr, "Cat Seek", w / 2, h * 0.18, w * 0.16, Rgb::Hex("#fff8ea"), Rgb::Hex("#8a4f24"),
             w * 0.02);
        Text(cr, "find every hidden cat", w / 2, h * 0.26, w * 0.05, Rgb::Hex("#8a4f24"),
             Rgb::Hex("#fff3e0"), 6);
    }
}

// Builds the table in full; nothing is drawn until an entry's function is called. The sizes given
// here are passed back to that function as w and h, so shapes written as fractions follow a
// changed size, while those written in pixels do not.
std::vector<UiArtSpec> MakeArt() {
    std::vector<UiArtSpec> art;
    // Captures `art` by reference, which is fine because `add` itself is used only while this
    // function runs.
    auto add = [&](std::string path, int w, int h, std::function<void(cairo_t*, double, double)> fn,
                   double cost = 0.02) {
        // rfind with position 0 tests for a prefix. "button" becomes "Sprites/UI/button",
        // "Particles/star" becomes "Sprites/Particles/star", and a path under "Icons/" stays as it
        // is.
        std::string folder = path.rfind("Particles/", 0) == 0 ? "Sprites/"
                             : path.rfind("Icons/", 0) == 0   ? ""
                                                              : "Sprites/UI/";
        art.push_back({folder + path, w, h, cost, std::move(fn)});
    };
    // The drawing functions below outlive this call, so they take `flat` and loop variables by
    // value; capturing them by reference would leave them dangling.
    auto flat = [](const char* c) { return Rgb::Hex(c); };
    add("button", 360, 140,
        [=](cairo_t* cr, double w, double h) { Pill(cr, w, h, flat("#f08a4b")); });
    add("button_green", 360, 140,
        [=](cairo_t* cr, double w, double h) { Pill(cr, w, h, flat("#5fba5f")); });
    add("button_blue", 360, 140,
        [=](cairo_t* cr, double w, double h) { Pill(cr, w, h, flat("#4f9be0")); });
    add("button_yellow", 360, 140,
        [=](cairo_t* cr, double w, double h) { Pill(cr, w, h, flat("#f2c13a")); });
    add("button_grey", 360, 140,
        [=](cairo_t* cr, double w, double h) { Pill(cr, w, h, flat("#a0a4ac")); });
    add("button_round", 160, 160,
        [=](cairo_t* cr, double w, double h) { Circle(cr, w, h, flat("#f08a4b")); });
    add("btn_close", 120, 120, [=](cairo_t* cr, double w, double h) {
        Circle(cr, w, h, flat("#e25d4a"));
        // Both strokes of the cross share one path and are painted in one go.
        cairo_move_to(cr, w * 0.33, h * 0.33);
        cairo_line_to(cr, w * 0.67, h * 0.67);
        cairo_move_to(cr, w * 0.67, h * 0.33);
        cairo_line_to(cr, w * 0.33, h * 0.67);
        Outline(cr, flat("#ffffff"), w * 0.11);
    });
    add("btn_home", 140, 140, [=](cairo_t* cr, double w, double h) {
        Circle(cr, w, h, flat("#4f9be0"));
        cairo_move_to(cr, w * 0.25, h * 0.5);
        cairo_line_to(cr, w * 0.5, h * 0.27);
        cairo_line_to(cr, w * 0.75, h * 0.5);
        cairo_line_to(cr, w * 0.68, h * 0.5);
        cairo_line_to(cr, w * 0.68, h * 0.72);
        cairo_line_to(cr, w * 0.32, h * 0.72);
        cairo_line_to(cr, w * 0.32, h * 0.5);
        cairo_close_path(cr);
        flat("#ffffff").Set(cr);
        cairo_fill(cr);
    });
    add("btn_settings", 140, 140, [=](cairo_t* cr, double w, double h) {
        Circle(cr, w, h, flat("#9b6fd1"));
        // Eight points with shallow notches make the cog. Its hole is a disc in the button's
        // purple painted on top, so a new button colour has to be changed in both places.
        Star(cr, w / 2, h / 2, w * 0.3, 0.75, 8);
        flat("#ffffff").Set(cr);
        cairo_fill(cr);
        cairo_arc(cr, w / 2, h / 2, w * 0.1, 0, 2 * M_PI);
        flat("#9b6fd1").Set(cr);
        cairo_fill(cr);
    });
    add("btn_play", 480, 170, [=](cairo_t* cr, double w, double h) {
        Pill(cr, w, h, flat("#5fba5f"));
        // The text sits a little above the middle because the pill's face does too, with the lip
        // below it.
        Text(cr, "PLAY", w / 2, h * 0.45, h * 0.42, flat("#ffffff"), flat("#2f6a2f"), 8);
    });
    add("icon_hint", 160, 160,
        [=](cairo_t* cr, double w, double) { Magnifier(cr, w * 0.42, w * 0.42, w * 0.55); });
    add("icon_magic_stick", 160, 160, [=](cairo_t* cr, double w, double h) { Wand(cr, w, h); });
    add("magic_stick", 200, 200, [=](cairo_t* cr, double w, double h) { Wand(cr, w, h); });
    add("icon_add_time", 160, 160, [=](cairo_t* cr, double w, double h) {
        Clock(cr, w * 0.45, h * 0.55, w * 0.34, flat("#fff8ea"));
        cairo_arc(cr, w * 0.78, h * 0.3, w * 0.16, 0, 2 * M_PI);
        flat("#5fba5f").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, INK, 3);
        // The hairline outline leaves the plus sign practically plain white.
        Text(cr, "+", w * 0.78, h * 0.29, w * 0.26, flat("#ffffff"), INK, 0.1);
    });
    add("icon_hint_piece", 120, 120, [=](cairo_t* cr, double w, double h) {
        RoundRect(cr, w * 0.15, h * 0.3, w * 0.6, h * 0.55, 10);
        cairo_arc(cr, w * 0.45, h * 0.27, w * 0.13, 0, 2 * M_PI);
        // Without a new subpath, cairo_arc would draw a line from the first knob to the second.
        cairo_new_sub_path(cr);
        cairo_arc(cr, w * 0.78, h * 0.57, w * 0.13, 0, 2 * M_PI);
        // Under the winding rule, overlapping shapes that run in the same direction stay filled,
        // whereas the even-odd rule would cut holes where the knobs overlap the body.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        LinearFill(cr, 0, h * 0.15, flat("#7fd0ff"), 0, h * 0.85, flat("#3a8ae0"));
        cairo_fill_preserve(cr);
        Outline(cr, INK, 4);
    });
    add("heart_full", 120, 120, [=](cairo_t* cr, double w, double h) {
        Heart(cr, w / 2, h * 0.52, w * 0.4, flat("#f0505a"), flat("#8a2a30"));
    });
    // Same geometry as heart_full, so one can replace the other in place without a shift.
    add("heart_empty", 120, 120, [=](cairo_t* cr, double w, double h) {
        Heart(cr, w / 2, h * 0.52, w * 0.4, flat("#c8c4c0"), flat("#6a6460"));
    });
    add("timer", 140, 140, [=](cairo_t* cr, double w, double h) {
        Clock(cr, w / 2, h * 0.56, w * 0.36, flat("#fff8ea"));
    });
    add("ribbon_normal", 520, 150,
        [=](cairo_t* cr, double w, double h) { Ribbon(cr, w, h, flat("#4f9be0"), false); });
    add("ribbon_legend", 520, 150,
        [=](cairo_t* cr, double w, double h) { Ribbon(cr, w, h, flat("#e0a020"), true); });
    add("badge_red", 64, 64, [=](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 4, 0, 2 * M_PI);
        flat("#e8383a").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, flat("#ffffff"), 5);
    });
    add("badge_count", 96, 72, [=](cairo_t* cr, double w, double h) {
        // The corner radius is half the height of the box, 33 of 66 px, which makes the ends full
        // half circles.
        RoundRect(cr, 3, 3, w - 6, h - 6, h / 2 - 3);
        flat("#e8383a").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, flat("#ffffff"), 5);
    });
    add("badge_ad", 96, 72, [=](cairo_t* cr, double w, double h) {
        RoundRect(cr, 3, 3, w - 6, h - 6, 18);
        flat("#5fba5f").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, flat("#ffffff"), 5);
        cairo_move_to(cr, w * 0.4, h * 0.28);
        cairo_line_to(cr, w * 0.66, h * 0.5);
        cairo_line_to(cr, w * 0.4, h * 0.72);
        cairo_close_path(cr);
        flat("#ffffff").Set(cr);
        cairo_fill(cr);
    });
    add("icon_infinity", 96, 64, [=](cairo_t* cr, double w, double h) {
        // Four curves in one unbroken line, starting, crossing and ending at the centre: first the
        // right loop, then the left.
        cairo_move_to(cr, w / 2, h / 2);
        cairo_curve_to(cr, w * 0.7, h * 0.05, w, h * 0.2, w * 0.9, h * 0.6);
        cairo_curve_to(cr, w * 0.8, h * 0.95, w * 0.6, h * 0.8, w / 2, h / 2);
        cairo_curve_to(cr, w * 0.4, h * 0.2, w * 0.2, h * 0.05, w * 0.1, h * 0.4);
        cairo_curve_to(cr, 0, h * 0.8, w * 0.3, h * 0.95, w / 2, h / 2);
        Outline(cr, flat("#ffffff"), 9);
    });
    add(
        "popup_panel", 840, 900, [=](cairo_t* cr, double w, double h) { Panel(cr, w, h); }, 0.05);
    add("popup_header", 640, 140,
        [=](cairo_t* cr, double w, double h) { Ribbon(cr, w, h, flat("#e25d6a"), false); });
    // A single flat colour, so a tiny picture is enough and stretching does not alter it.
    add("backdrop", 8, 8, [](cairo_t* cr, double, double) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.65);
        cairo_paint(cr);
    });
    add("white", 8, 8, [](cairo_t* cr, double, double) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    });
    add(
        "spin_wheel", 800, 800, [=](cairo_t* cr, double w, double h) { Wheel(cr, w, h); }, 0.1);
    add("spin_pointer", 120, 160, [=](cairo_t* cr, double w, double h) {
        cairo_move_to(cr, w * 0.15, h * 0.1);
        cairo_line_to(cr, w * 0.85, h * 0.1);
        cairo_line_to(cr, w * 0.5, h * 0.95);
        cairo_close_path(cr);
        LinearFill(cr, 0, 0, flat("#ff7a6a"), 0, h, flat("#c8302a"));
        cairo_fill_preserve(cr);
        Outline(cr, flat("#ffffff"), 6);
    });
    add("spin_lamp", 48, 48, [=](cairo_t* cr, double w, double h) {
        // The glow fades to zero alpha at w / 2. Cairo extends the last stop beyond that radius,
        // so the corners stay clear although the whole surface is painted.
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 1);
        cairo_pattern_add_color_stop_rgba(p, 0.4, 1, 0.9, 0.4, 0.9);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.8, 0.2, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        // The context holds its own reference to the source pattern, so the local one has to be
        // released here.
        cairo_pattern_destroy(p);
    });
    add("progress_bg", 600, 56, [=](cairo_t* cr, double w, double h) {
        RoundRect(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
        flat("#6b4a32").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, flat("#3a2a20"), 4);
    });
    // Same picture size as progress_bg but inset by 6 px where the track is inset by 2, so when
    // the two are laid over each other the track still shows around the bar.
    add("progress_fill", 600, 56, [=](cairo_t* cr, double w, double h) {
        RoundRect(cr, 6, 6, w - 12, h - 12, h / 2 - 6);
        LinearFill(cr, 0, 6, flat("#a8ec7a"), 0, h - 6, flat("#4fae3a"));
        cairo_fill(cr);
        RoundRect(cr, 16, 10, w - 32, h * 0.25, h * 0.12);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
        cairo_fill(cr);
    });
    add("hint_circle", 360, 360, [=](cairo_t* cr, double w, double h) {
        cairo_arc(cr, w / 2, h / 2, w / 2 - 14, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 1, 0.85, 0.2, 0.18);
        cairo_fill_preserve(cr);
        Outline(cr, flat("#ffd23a"), 16);
        cairo_arc(cr, w / 2, h / 2, w / 2 - 30, 0, 2 * M_PI);
        double dash[] = {30, 20};
        // Dashes of 30 px with gaps of 20. The dash belongs to the context, so it is switched off
        // again after the inner ring.
        cairo_set_dash(cr, dash, 2, 0);
        Outline(cr, flat("#ffffff"), 6);
        cairo_set_dash(cr, nullptr, 0, 0);
    });
    add("error_mark", 160, 160, [=](cairo_t* cr, double w, double h) {
        // The first pass is a wider white cross and the second the red one. The difference in
        // width leaves a white halo of 0.04 * w, or 6.4 px, on each side, which keeps the mark
        // visible on any background.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, w * 0.22, h * 0.22);
            cairo_line_to(cr, w * 0.78, h * 0.78);
            cairo_move_to(cr, w * 0.78, h * 0.22);
            cairo_line_to(cr, w * 0.22, h * 0.78);
            Outline(cr, pass ? flat("#f0383a") : flat("#ffffff"), pass ? w * 0.13 : w * 0.21);
        }
    });
    add("tick", 120, 120, [=](cairo_t* cr, double w, double h) {
        // White halo first, as in error_mark; here it is 4.8 px on each side.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, w * 0.2, h * 0.52);
            cairo_line_to(cr, w * 0.42, h * 0.74);
            cairo_line_to(cr, w * 0.82, h * 0.28);
            Outline(cr, pass ? flat("#4fae3a") : flat("#ffffff"), pass ? w * 0.12 : w * 0.2);
        }
    });
    add("tick_box", 120, 120, [=](cairo_t* cr, double w, double h) {
        RoundRect(cr, 8, 8, w - 16, h - 16, 18);
        flat("#fff8ea").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, flat("#8a4f24"), 6);
    });
    // Makes six entries, from "toggle_sound_on" to "toggle_vibration_off". The order of the names
    // must match the icon numbers that Toggle understands.
    for (int icon = 0; icon < 3; ++icon) {
        static const char* names[] = {"sound", "music", "vibration"};
        for (bool on : {true, false}) {
            add(std::string("toggle_") + names[icon] + (on ? "_on" : "_off"), 140, 140,
                [=](cairo_t* cr, double w, double h) { Toggle(cr, w, h, on, icon); });
        }
    }
    add("icon_lock", 120, 120, [=](cairo_t* cr, double w, double h) {
        // Angles from pi to 2 * pi trace the upper half of the circle, as y points down. Its
        // centre lies on the body's top edge, and the body is drawn afterwards over the ends of
        // the shackle.
        cairo_arc(cr, w / 2, h * 0.42, w * 0.2, M_PI, 2 * M_PI);
        Outline(cr, flat("#8a8f98"), w * 0.09);
        RoundRect(cr, w * 0.22, h * 0.42, w * 0.56, h * 0.44, 10);
        LinearFill(cr, 0, h * 0.42, flat("#ffd45a"), 0, h * 0.86, flat("#d89a20"));
        cairo_fill_preserve(cr);
        Outline(cr, INK, 4);
    });
    add("icon_spin", 160, 160, [=](cairo_t* cr, double w, double h) {
        cairo_save(cr);
        // Draws the full 800-unit wheel at a fifth of its size, so labels, icons and line widths
        // shrink with it.
        cairo_scale(cr, w / 800, h / 800);
        Wheel(cr, 800, 800);
        cairo_restore(cr);
    });
    add("icon_mission", 160, 160, [=](cairo_t* cr, double w, double h) {
        RoundRect(cr, w * 0.2, h * 0.14, w * 0.6, h * 0.76, 12);
        flat("#fff8ea").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, flat("#8a4f24"), 6);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, w * 0.32, h * (0.36 + i * 0.17));
            cairo_line_to(cr, w * 0.68, h * (0.36 + i * 0.17));
        }
        Outline(cr, flat("#c8a27a"), 8);
        // The clip is drawn last because it overlaps the top edge of the sheet.
        RoundRect(cr, w * 0.36, h * 0.08, w * 0.28, h * 0.12, 6);
        flat("#e25d6a").Set(cr);
        cairo_fill(cr);
    });
    add("icon_collection", 160, 160, [=](cairo_t* cr, double w, double h) {
        Circle(cr, w, h, flat("#f2b642"));
        Paw(cr, w / 2, h * 0.52, w * 0.22);
        flat("#ffffff").Set(cr);
        cairo_fill(cr);
    });
    add("icon_gift", 160, 160, [=](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, w * 0.16, h * 0.42, w * 0.68, h * 0.46);
        flat("#e25d6a").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, INK, 4);
        cairo_rectangle(cr, w * 0.1, h * 0.3, w * 0.8, h * 0.14);
        flat("#f06a78").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, INK, 4);
        // The ribbon goes over both box and lid, so it has to follow them.
        cairo_rectangle(cr, w * 0.44, h * 0.3, w * 0.12, h * 0.58);
        flat("#f2c13a").Set(cr);
        cairo_fill(cr);
        Ellipse(cr, w * 0.38, h * 0.22, w * 0.12, h * 0.08);
        Ellipse(cr, w * 0.62, h * 0.22, w * 0.12, h * 0.08);
        Outline(cr, flat("#f2c13a"), 8);
    });
    add("tutorial_hand", 200, 240, [=](cairo_t* cr, double w, double h) {
        // Finger and palm overlap in one path. The sleeve is drawn later and covers the palm's
        // lower end. The fingertip is at about (96, 12) in the 200 x 240 picture.
        RoundRect(cr, w * 0.38, h * 0.05, w * 0.2, h * 0.5, w * 0.1);
        RoundRect(cr, w * 0.22, h * 0.38, w * 0.62, h * 0.52, w * 0.2);
        flat("#ffe0c4").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, INK, 6);
        RoundRect(cr, w * 0.22, h * 0.84, w * 0.62, h * 0.12, 8);
        flat("#4f9be0").Set(cr);
        cairo_fill_preserve(cr);
        Outline(cr, INK, 5);
    });
    add("cat_mask", 512, 512, [=](cairo_t* cr, double w, double h) {
        CatHead(cr, w / 2, h * 0.58, w * 0.42);
        flat("#ffffff").Set(cr);
        cairo_fill(cr);
    });
    static const char* praise[] = {"Great!", "Awesome!", "Purrfect!", "Amazing!"};
    static const char* praiseColors[] = {"#ffcf3a", "#7fd0ff", "#ff8ab0", "#a8ec7a"};
    for (int i = 0; i < 4; ++i) {
        // File names count from 1 while the arrays count from 0. The arrays are static, so the
        // stored function can still read them after MakeArt has returned.
        add("praise_" + std::to_string(i + 1), 520, 160, [=](cairo_t* cr, double w, double h) {
            Text(cr, praise[i], w / 2, h / 2, h * 0.5, Rgb::Hex(praiseColors[i]), INK, 12);
        });
    }
    // Both backgrounds use the same scene and size and differ only in the title text.
    add(
        "lobby_bg", 1080, 1920,
        [=](cairo_t* cr, double w, double h) { CosyScene(cr, w, h, false); }, 0.6);
    add(
        "loading_bg", 1080, 1920,
        [=](cairo_t* cr, double w, double h) { CosyScene(cr, w, h, true); }, 0.6);
    // The app icon is drawn on a 256-unit square and scaled to each size it ships in.
    auto appIcon = [=](cairo_t* cr, double w, double h) {
        // This scale is not undone at the end; that does no harm because BuildUiArt gives each
        // entry its own image and context.
        cairo_scale(cr, w / 256, h / 256);
        // A ginger cat on teal: the two read apart even at 16 pixels.
        RoundRect(cr, 0, 0, 256, 256, 256 * 0.22);
        LinearFill(cr, 0, 0, flat("#6fd0cf"), 0, 256, flat("#2a7696"));
        cairo_fill(cr);
        cairo_save(cr);
        constexpr double CAT_SCALE = 1.0; // the peeking cat's centre is near (105, 118)
        // Moves the cat's centre to (120, 136) for any CAT_SCALE, since the centre is scaled
        // before it is subtracted. At 1.0 the shift is (15, 18).
        cairo_translate(cr, 120 - 105 * CAT_SCALE, 136 - 118 * CAT_SCALE);
        cairo_scale(cr, CAT_SCALE, CAT_SCALE);
        CatPainter::Draw(cr, Pose::Peek, CatPainter::CoatNamed("orange"), false, false);
        cairo_restore(cr);
        // Drawn after the restore, so it is placed in the icon's 256-unit square and not in the
        // cat's coordinates. The handle's line ends near (233, 238), within the tile.
        Magnifier(cr, 256 * 0.74, 256 * 0.76, 256 * 0.2);
    };
    add("app_icon", 256, 256, appIcon);
    // The desktop's icon theme sizes (freedesktop hicolor), installed with the game.
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        std::string dir = std::to_string(size) + "x" + std::to_string(size);
        add("Icons/hicolor/" + dir + "/apps/catseek", size, size, appIcon, 0.05);
    }
    // Particles: white or light so that a tint colours them.
    add("Particles/sparkle", 64, 64, [=](cairo_t* cr, double w, double h) {
        // The star path is built first and then filled with a radial gradient, so the rays fade
        // from full alpha at the centre towards 0.3 at the edge.
        Star(cr, w / 2, h / 2, w / 2 - 2, 0.22, 4);
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.3);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    });
    add("Particles/star", 64, 64, [=](cairo_t* cr, double w, double h) {
        // A five-pointed star reaches r above its centre but only about 0.81 * r below it. Moving
        // it down by 2 px roughly centres it: with r = 28 it spans y 6 to 56.7.
        Star(cr, w / 2, h / 2 + 2, w / 2 - 4, 0.45, 5);
        flat("#ffffff").Set(cr);
        cairo_fill(cr);
    });
    add("Particles/circle", 64, 64, [=](cairo_t* cr, double w, double h) {
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 0, w / 2, h / 2, w / 2);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
        // Alpha drops slowly to 0.8 at 60% of the radius and then quickly to 0, which gives a full
        // disc with a soft edge.
        cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
    });
    static const char* confetti[] = {"#f0505a", "#ffcf3a", "#4f9be0", "#5fba5f", "#b57ae0"};
    for (int i = 0; i < 5; ++i) {
        add("Particles/confetti_" + std::to_string(i + 1), 32, 48,
            [=](cairo_t* cr, double w, double h) {
                RoundRect(cr, 2, 2, w - 4, h - 4, 4);
                Rgb::Hex(confetti[i]).Set(cr);
                cairo_fill(cr);
            });
    }
    add("Particles/heart", 64, 64, [=](cairo_t* cr, double w, double h) {
        // Even in white this passes through Heart's vertical gradient, so a tinted heart keeps
        // some shading.
        Heart(cr, w / 2, h * 0.52, w * 0.38, flat("#ffffff"), flat("#ffffff"));
    });
    add("Particles/paw", 64, 64, [=](cairo_t* cr, double w, double h) {
        Paw(cr, w / 2, h * 0.52, w * 0.3);
        flat("#ffffff").Set(cr);
        cairo_fill(cr);
    });
    return art;
}

} // namespace

// The table is built on the first call, and the language guarantees that this happens once even if
// several threads call together. The returned reference stays valid until the program ends.
const std::vector<UiArtSpec>& UiArt() {
    static const std::vector<UiArtSpec> art = MakeArt();
    return art;
}

// Renders one entry at exactly its listed pixel size. The ".png" is appended to the path as text,
// so "Sprites/UI/button" ends up as "Sprites/UI/button.png" under `out`. Paths must stay relative,
// because joining an absolute one would discard `out`.
void BuildUiArt(const UiArtSpec& art, const std::filesystem::path& out) {
    Image img(art.width, art.height);
    art.draw(img.Cr(), art.width, art.height);
    img.WritePng(out / (art.path + ".png"));
}

// Gives other source files access to Ribbon, which is local to this one through the unnamed
// namespace. It paints on the caller's context at the origin, so position it with a transform
// first.
void PaintRibbon(cairo_t* cr, double w, double h, const Rgb& color, bool legend) {
    Ribbon(cr, w, h, color, legend);
}

} // namespace contentgen
