#pragma once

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

} // namespace contentgen
