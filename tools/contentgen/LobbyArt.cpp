#include "LobbyArt.h"

#include <cmath>

namespace contentgen {
namespace {

constexpr double TRANSITION_RGB[3] = {0.36, 0.22, 0.14}; // the lobby's warm ink brown
constexpr double FOCUS_ALPHA = 0.72;

// A cat head: a round face with two pointed ears, centred at (cx, cy), face radius r.
void CatHeadPath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    for (int side : {-1, 1}) {
        cairo_move_to(cr, cx + side * r * 0.95, cy - r * 0.15);
        cairo_line_to(cr, cx + side * r * 0.82, cy - r * 1.32);
        cairo_line_to(cr, cx + side * r * 0.25, cy - r * 0.88);
        cairo_close_path(cr);
    }
}

// Fills the picture with `rgb` at `alpha` and clears `shape` out of it, with a soft edge.
void Cutout(cairo_t* cr, double w, double h, const double rgb[3], double alpha,
            const std::function<void(cairo_t*)>& shape) {
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source_rgba(cr, rgb[0], rgb[1], rgb[2], alpha);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    shape(cr);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    shape(cr);
    cairo_set_line_width(cr, 6);
    cairo_set_source_rgba(cr, 1, 0.93, 0.8, 0.9);
    cairo_stroke(cr);
}

// The lobby room's wall and floor without the room's furniture, for the sides of a window wider
// than the picture: the same vertical shading as the picture's edges, so the two meet unseen.
void RoomSides(cairo_t* cr, double w, double h) {
    constexpr double FLOOR_TOP = 1395.0 / 1920;
    cairo_pattern_t* wall = cairo_pattern_create_linear(0, 0, 0, h * FLOOR_TOP);
    cairo_pattern_add_color_stop_rgb(wall, 0, 1.0, 0.863, 0.686);
    cairo_pattern_add_color_stop_rgb(wall, 1, 0.976, 0.729, 0.525);
    cairo_rectangle(cr, 0, 0, w, h * FLOOR_TOP);
    cairo_set_source(cr, wall);
    cairo_fill(cr);
    cairo_pattern_destroy(wall);
    cairo_pattern_t* floor = cairo_pattern_create_linear(0, h * FLOOR_TOP, 0, h);
    cairo_pattern_add_color_stop_rgb(floor, 0, 0.718, 0.475, 0.306);
    cairo_pattern_add_color_stop_rgb(floor, 1, 0.541, 0.337, 0.212);
    cairo_rectangle(cr, 0, h * FLOOR_TOP, w, h * (1 - FLOOR_TOP));
    cairo_set_source(cr, floor);
    cairo_fill(cr);
    cairo_pattern_destroy(floor);
}

std::vector<UiArtSpec> MakeArt() {
    std::vector<UiArtSpec> art;
    art.push_back({"Sprites/UI/lobby_sides", 16, 1920, 0.01, RoomSides});
    art.push_back({"Sprites/UI/cat_hole", 512, 512, 0.05, [](cairo_t* cr, double w, double h) {
                       Cutout(cr, w, h, TRANSITION_RGB, 1,
                              [w, h](cairo_t* c) { CatHeadPath(c, w / 2, h * 0.56, w * 0.36); });
                   }});
    art.push_back({"Sprites/UI/focus_hole", 256, 256, 0.02, [](cairo_t* cr, double w, double h) {
                       const double black[3] = {0, 0, 0};
                       Cutout(cr, w, h, black, FOCUS_ALPHA, [w, h](cairo_t* c) {
                           cairo_new_sub_path(c);
                           cairo_arc(c, w / 2, h / 2, w * 0.42, 0, 2 * M_PI);
                       });
                   }});
    return art;
}

} // namespace

const std::vector<UiArtSpec>& LobbyArt() {
    static const std::vector<UiArtSpec> art = MakeArt();
    return art;
}

} // namespace contentgen
