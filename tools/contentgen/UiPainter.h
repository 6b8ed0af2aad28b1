#pragma once

#include "Color.h"

#include <cairo.h>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace contentgen {

// One picture of the user interface: path without extension, size in pixels, painter.
struct UiArtSpec {
    std::string path;
    int width, height;
    double cost;
    std::function<void(cairo_t*, double w, double h)> draw;
};

const std::vector<UiArtSpec>& UiArt();
void BuildUiArt(const UiArtSpec& art, const std::filesystem::path& out);
// The game's ribbon banner (folded ends, curved band) over w x h in `color`; stars on a
// legendary one.
void PaintRibbon(cairo_t* cr, double w, double h, const Rgb& color, bool legend);

} // namespace contentgen
