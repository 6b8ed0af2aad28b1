/*
 * Draws the ring and the check badge that mark a found cat, and lists them with their sizes and
 * costs for the job list.
 */
#include "FoundMarkArt.h"

#include "Color.h"
#include "Image.h"

#include <cmath>

namespace contentgen {

namespace {

void Ring(cairo_t* cr, double w, double h) {
    // A dark halo under a white ring keeps it visible on snow and on night maps alike.
    cairo_arc(cr, w / 2, h / 2, w / 2 - 16, 0, 2 * M_PI);
    // At 256 wide the radius is 112. A dark stroke of 22 under a white one of 12 leaves 5 of dark
    // on both sides.
    Outline(cr, Rgb::Hex("#2a2140"), 22);
    cairo_arc(cr, w / 2, h / 2, w / 2 - 16, 0, 2 * M_PI);
    Outline(cr, Rgb::Hex("#ffffff"), 12);
}

void Badge(cairo_t* cr, double w, double h) {
    cairo_arc(cr, w / 2, h / 2, w / 2 - 6, 0, 2 * M_PI);
    Rgb::Hex("#2a2140").Set(cr);
    cairo_fill(cr);
    // At 96 wide the dark disc has radius 42, and the white edge around the green reaches 38,
    // which leaves a dark rim of 4.
    cairo_arc(cr, w / 2, h / 2, w / 2 - 14, 0, 2 * M_PI);
    Rgb::Hex("#3f9f3a").Set(cr);
    cairo_fill_preserve(cr);
    Outline(cr, Rgb::Hex("#ffffff"), 8);
    cairo_move_to(cr, w * 0.28, h * 0.52);
    cairo_line_to(cr, w * 0.44, h * 0.68);
    cairo_line_to(cr, w * 0.73, h * 0.34);
    Outline(cr, Rgb::Hex("#ffffff"), w * 0.11);
}

} // namespace

const std::vector<UiArtSpec>& FoundMarkArt() {
    static const std::vector<UiArtSpec> art = {
        {"Sprites/UI/found_ring", 256, 256, 0.05, Ring},
        {"Sprites/UI/found_badge", 96, 96, 0.02, Badge},
    };
    return art;
}

} // namespace contentgen
