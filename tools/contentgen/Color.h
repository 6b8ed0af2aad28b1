/*
 * Turns hex colour strings into channel values, then blends, compares and hands them to cairo.
 * Each helper returns a new colour, so shared constants can be mixed freely.
 */
#pragma once

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace contentgen {

// An opaque colour with channels in 0..1, as cairo takes them.
struct Rgb {
    double r = 0, g = 0, b = 0;

    static Rgb Hex(std::string_view hex) {
        // Setting bit 32 folds upper case to lower, so 'F' and 'f' both give 15. The text must
        // hold six hex digits after the optional #, as nothing is checked.
        auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 32) - 'a' + 10; };
        size_t i = hex[0] == '#' ? 1 : 0;
        auto byte = [&](size_t k) {
            return (nibble(hex[i + k]) * 16 + nibble(hex[i + k + 1])) / 255.0;
        };
        return {byte(0), byte(2), byte(4)};
    }
    Rgb Mix(const Rgb& o, double t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t};
    }
    Rgb Shade(double f) const {
        return {std::clamp(r * f, 0.0, 1.0), std::clamp(g * f, 0.0, 1.0),
                std::clamp(b * f, 0.0, 1.0)};
    }
    Rgb Light(double t) const { return Mix({1, 1, 1}, t); }
    Rgb Dark(double t) const { return Mix({0, 0, 0}, t); }
    double Luma() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
    // Weighted so that green counts most. The result is not limited to 1: black to white gives
    // sqrt(2 + 4 + 3) = 3.
    double Distance(const Rgb& o) const {
        double dr = r - o.r, dg = g - o.g, db = b - o.b;
        return std::sqrt(2 * dr * dr + 4 * dg * dg + 3 * db * db);
    }
    void Set(cairo_t* cr, double alpha = 1.0) const { cairo_set_source_rgba(cr, r, g, b, alpha); }
};

} // namespace contentgen
