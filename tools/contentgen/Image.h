#pragma once

#include "Color.h"

#include <cairo.h>
#include <filesystem>
#include <memory>
#include <vector>

namespace contentgen {

// A premultiplied ARGB picture with its drawing context. Written out as straight-alpha RGBA PNG.
class Image {
public:
    Image(int width, int height);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    cairo_t* Cr() const { return cr; }
    cairo_surface_t* Surface() const { return surface; }

    // Writes the picture with fast zlib settings; large maps dominate the generation time.
    void WritePng(const std::filesystem::path& path) const;
    // The pixels as the PNG holds them: straight-alpha RGBA8, top row first.
    std::vector<uint8_t> StraightRgba() const;
    // The smallest box holding every pixel that is not fully transparent (inclusive corners);
    // false for an empty picture.
    bool DrawnBounds(int& x0, int& y0, int& x1, int& y1) const;
    // Adds a fine, even grain so flat fills read as painted paper rather than vector shapes.
    void Grain(double amount, uint64_t seed);
    // Replaces colour by its luminance, lifted towards white (the "locked" look of an icon).
    void Greyscale(double lift);
    // Averages the colour of a rectangle (clipped to the picture), ignoring transparency.
    Rgb Average(int x, int y, int w, int h) const;
    // Softens the alpha-weighted picture with a few box passes (used for drop shadows).
    void Blur(int radius);

    // Row y as the PNG holds it (width * 4 bytes), for writers that take a row at a time.
    void StraightRow(int y, unsigned char* out) const;

private:
    int width, height;
    cairo_surface_t* surface;
    cairo_t* cr;
};

// Path helpers; each starts a new sub-path on the context.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A closed wobbly outline around a centre, for bushes, clouds and rocks.
void Blob(cairo_t* cr, double cx, double cy, double rx, double ry, int lobes, double wobble,
          uint64_t seed);
void LinearFill(cairo_t* cr, double x0, double y0, const Rgb& c0, double x1, double y1,
                const Rgb& c1);
void Outline(cairo_t* cr, const Rgb& color, double width);

} // namespace contentgen
