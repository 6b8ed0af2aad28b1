/*
 * Draws into an in-memory cairo picture, alters its pixels and encodes it as PNG. Callers paint
 * through the context; the pixel methods then work on the same surface as 32-bit words with alpha
 * in the top byte and colour premultiplied by it. They rely on a flush before that memory is read,
 * and those that change it mark the surface dirty afterwards so cairo rereads it. Colour is
 * divided by alpha only on the way out, in the row conversion shared by the PNG writer and the
 * byte export. The free functions build paths, set sources or stroke on a given context.
 */
#include "Image.h"

#include "Rng.h"

#include <cmath>
#include <cstdio>
#include <png.h>
#include <stdexcept>
#include <vector>

namespace contentgen {

// The context is created from the surface, so surface has to stay declared before cr in the class:
// members initialise in declaration order.
Image::Image(int w, int h)
    : width(w), height(h), surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)),
      cr(cairo_create(surface)) {
    // Joins and caps are set once here and apply to every later stroke on this context until a
    // caller changes them.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

Image::~Image() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void Image::WritePng(const std::filesystem::path& path) const {
    cairo_surface_flush(surface);
    std::filesystem::create_directories(path.parent_path());
    // Encoding goes to a sibling file that is renamed after closing, so an encoding error throws
    // before anything at path is replaced.
    std::filesystem::path temp = path;
    temp += ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        throw std::runtime_error("cannot write " + path.string());
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, with a nonzero result, from the png_ calls
    // below; the struct and the file are released before the exception leaves.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("png encoding failed for " + path.string());
    }
    png_init_io(png, file);
    png_set_compression_level(png, 3);
    // Limits the per-row choice to the two cheap neighbour filters, left and above, which suits
    // the low compression level.
    png_set_filter(png, 0, PNG_FILTER_SUB | PNG_FILTER_UP);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<unsigned char> row(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        StraightRow(y, row.data());
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    std::filesystem::rename(temp, path);
}

// Does not flush by itself: WritePng and StraightRgba do that once before their first row. out
// must have room for width * 4 bytes.
void Image::StraightRow(int y, unsigned char* out) const {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const uint32_t* src = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < width; ++x) {
        uint32_t p = src[x];
        unsigned a = p >> 24;
        unsigned char* d = out + size_t(x) * 4;
        // A fully transparent pixel has no colour to recover, and the divisions below would divide
        // by zero.
        if (a == 0) {
            d[0] = d[1] = d[2] = d[3] = 0;
            continue;
        }
        // Undoes the premultiplication; adding a / 2 rounds to nearest. With a = 128 and a stored
        // 64 this gives (16320 + 64) / 128 = 128. The min caps a channel stored larger than its
        // alpha, which would otherwise wrap in the byte.
        d[0] = (unsigned char)std::min(255u, (((p >> 16) & 255) * 255 + a / 2) / a);
        d[1] = (unsigned char)std::min(255u, (((p >> 8) & 255) * 255 + a / 2) / a);
        d[2] = (unsigned char)std::min(255u, ((p & 255) * 255 + a / 2) / a);
        d[3] = (unsigned char)a;
    }
}

std::vector<uint8_t> Image::StraightRgba() const {
    cairo_surface_flush(surface);
    std::vector<uint8_t> out(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        StraightRow(y, out.data() + size_t(y) * width * 4);
    }
    return out;
}

bool Image::DrawnBounds(int& x0, int& y0, int& x1, int& y1) const {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // The box starts inside out so the first drawn pixel sets all four sides. If none is found, x1
    // stays -1 and the result is false, with the corners left at these starting values.
    x0 = width;
    y0 = height;
    x1 = -1;
    y1 = -1;
    for (int y = 0; y < height; ++y) {
        const uint32_t* p = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            if (p[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 >= 0;
}

void Image::Grain(double amount, uint64_t seed) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // The low bit is forced on because a xorshift state of zero would stay zero and give no
    // variation.
    uint32_t state = uint32_t(seed * 2654435761u) | 1u;
    int scale = int(amount * 255);
    for (int y = 0; y < height; ++y) {
        uint32_t* p = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            // The state advances before the transparency test, so the grain at a pixel depends on
            // its position and the seed, not on how much of the picture is drawn.
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            uint32_t a = p[x] >> 24;
            if (a == 0) {
                continue;
            }
            int n = int(state & 255) - 128;
            // One offset serves all three channels, so brightness moves rather than hue, and it
            // shrinks with alpha. With amount 0.1 scale is 25; n = 127 gives 24 on an opaque pixel
            // and 12 at a = 128.
            int d = n * scale / 128 * int(a) / 255;
            auto ch = [&](int shift) {
                int v = int((p[x] >> shift) & 255) + d;
                // The upper limit is the alpha, not 255, because a premultiplied channel may not
                // exceed it.
                return uint32_t(std::clamp(v, 0, int(a))) << shift;
            };
            p[x] = (a << 24) | ch(16) | ch(8) | ch(0);
        }
    }
    cairo_surface_mark_dirty(surface);
}

void Image::Greyscale(double lift) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        uint32_t* p = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t a = p[x] >> 24;
            double l =
                0.299 * ((p[x] >> 16) & 255) + 0.587 * ((p[x] >> 8) & 255) + 0.114 * (p[x] & 255);
            // White in premultiplied form equals the alpha, so lift moves the luminance towards a.
            // With a = 200, l = 100 and lift 0.5 the result is 150; a lift from 0 to 1 keeps v
            // within a.
            uint32_t v = uint32_t(l + (a - l) * lift);
            p[x] = (a << 24) | (v << 16) | (v << 8) | v;
        }
    }
    cairo_surface_mark_dirty(surface);
}

Rgb Image::Average(int x0, int y0, int w, int h) const {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    double r = 0, g = 0, b = 0, total = 0;
    // Samples every second pixel of every second row, which is a quarter of the work for nearly
    // the same average.
    for (int y = std::max(0, y0); y < std::min(height, y0 + h); y += 2) {
        const uint32_t* p = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = std::max(0, x0); x < std::min(width, x0 + w); x += 2) {
            double a = (p[x] >> 24) / 255.0;
            r += ((p[x] >> 16) & 255) / 255.0;
            g += ((p[x] >> 8) & 255) / 255.0;
            b += (p[x] & 255) / 255.0;
            total += a;
        }
    }
    // Nothing visible was sampled, or the clipped rectangle is empty: mid grey stands in and the
    // division by zero is avoided.
    if (total <= 0) {
        return {0.5, 0.5, 0.5};
    }
    // The sums are premultiplied, so dividing by the total alpha weights each pixel by its
    // opacity: one opaque red and one clear pixel average to full red.
    return {r / total, g / total, b / total};
}

// Runs a horizontal and a vertical box average twice, which comes close to a smooth falloff.
// Averaging premultiplied channels keeps clear pixels from bleeding colour into the edges.
void Image::Blur(int radius) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<uint32_t> line(static_cast<size_t>(std::max(width, height)));
    auto pass = [&](int count, int step, int lines, int lineStep) {
        for (int l = 0; l < lines; ++l) {
            uint32_t* base = reinterpret_cast<uint32_t*>(data) + size_t(l) * lineStep;
            // The line is copied first because results are written back in place and later windows
            // still need the unblurred values.
            for (int i = 0; i < count; ++i) {
                line[size_t(i)] = base[size_t(i) * step];
            }
            for (int i = 0; i < count; ++i) {
                unsigned sum[4] = {0, 0, 0, 0};
                int n = 0;
                // The window is cut at the picture's edge and n counts what is left, so borders do
                // not darken. At i = 0 with radius 3 it covers four pixels.
                for (int k = std::max(0, i - radius); k <= std::min(count - 1, i + radius); ++k) {
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += (line[size_t(k)] >> (c * 8)) & 255;
                    }
                    ++n;
                }
                uint32_t v = 0;
                for (int c = 0; c < 4; ++c) {
                    v |= (sum[c] / unsigned(n)) << (c * 8);
                }
                base[size_t(i) * step] = v;
            }
        }
    };
    // The vertical pass steps by the stride in pixels, since rows may be padded beyond width.
    int pixelsPerRow = stride / 4;
    for (int k = 0; k < 2; ++k) {
        pass(width, 1, height, pixelsPerRow);
        pass(height, pixelsPerRow, width, 1);
    }
    cairo_surface_mark_dirty(surface);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so the corner arcs cannot overlap: a 40 by 20 box
    // asked for 15 gets 10. cairo_arc adds the straight edges between corners.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // A zero scale would make the matrix singular and put the context into an error state, hence
    // the small minimum.
    cairo_scale(cr, std::max(rx, 0.01), std::max(ry, 0.01));
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path survives the restore while the scaling does not, so a later stroke has an even
    // width all round.
    cairo_restore(cr);
}

void Blob(cairo_t* cr, double cx, double cy, double rx, double ry, int lobes, double wobble,
          uint64_t seed) {
    Rng rng(seed);
    std::vector<double> radii(static_cast<size_t>(lobes));
    for (auto& r : radii) {
        r = 1.0 + rng.Range(-wobble, wobble);
    }
    double phase = rng.Range(0, 2 * M_PI);
    cairo_new_sub_path(cr);
    for (int i = 0; i < lobes; ++i) {
        double a0 = phase + 2 * M_PI * i / lobes;
        double a1 = phase + 2 * M_PI * (i + 1) / lobes;
        // The modulo gives the last lobe the first radius as its end, which closes the outline
        // without a step.
        double r0 = radii[size_t(i)], r1 = radii[size_t((i + 1) % lobes)];
        double x0 = cx + std::cos(a0) * rx * r0, y0 = cy + std::sin(a0) * ry * r0;
        double x1 = cx + std::cos(a1) * rx * r1, y1 = cy + std::sin(a1) * ry * r1;
        double am = (a0 + a1) / 2, bulge = 1.0 + 1.6 / lobes;
        double mx = cx + std::cos(am) * rx * (r0 + r1) / 2 * bulge;
        double my = cy + std::sin(am) * ry * (r0 + r1) / 2 * bulge;
        if (i == 0) {
            cairo_move_to(cr, x0, y0);
        }
        // Turns the quadratic curve with control point (mx, my) into the cubic form cairo takes.
        // The bulge pushes that point outwards, by 1.2 for 8 lobes.
        cairo_curve_to(cr, (x0 + 2 * mx) / 3, (y0 + 2 * my) / 3, (x1 + 2 * mx) / 3,
                       (y1 + 2 * my) / 3, x1, y1);
    }
    cairo_close_path(cr);
}

void LinearFill(cairo_t* cr, double x0, double y0, const Rgb& c0, double x1, double y1,
                const Rgb& c1) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, c0.r, c0.g, c0.b);
    cairo_pattern_add_color_stop_rgb(p, 1, c1.r, c1.g, c1.b);
    cairo_set_source(cr, p);
    // Only the source is set; the caller still has to fill. The context holds its own reference to
    // the pattern, so it can be released here.
    cairo_pattern_destroy(p);
}

void Outline(cairo_t* cr, const Rgb& color, double width) {
    color.Set(cr);
    cairo_set_line_width(cr, width);
    // Stroking clears the path, so a shape that also needs a fill must be filled with
    // cairo_fill_preserve first.
    cairo_stroke(cr);
}

} // namespace contentgen
