/*
 * Small value types for points, colours, boxes and 2D transforms, passed by value and sharing no
 * state. Affine2D ties them together: FromTRS builds a transform from position, angle and scale,
 * operator* chains transforms, Apply maps points and Inverse maps them back. Corners mapped this
 * way can go to BoundingRect to get an upright rectangle.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : x(x), y(y) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Exact comparison of floats: two results that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x, float y, float z = 0) : x(x), y(y), z(z) {}
    // Not explicit, so a Vec2 can be passed wherever a Vec3 is expected, with z = 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

// Colour with float channels in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1) : r(r), g(g), b(b), a(a) {}
    constexpr bool operator==(const Color&) const = default;
    // Multiplies channel by channel, alpha included, so white leaves a colour unchanged and a tint
    // with a = 0.5 halves the opacity.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Colour with 8-bit channels.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    // Dividing by 255 rather than 256 makes 255 map to exactly 1; 51 gives 0.2.
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    // All four edges count as inside, so a point on the border shared by two rectangles is in
    // both. A negative width or height contains nothing.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

// Axis-aligned box by centre and extents (half sizes).
struct Bounds {
    Vec3 center;
    Vec3 extents;
    constexpr bool operator==(const Bounds&) const = default;
    constexpr Vec3 Size() const { return extents * 2; }
    constexpr Vec3 Min() const { return center - extents; }
    constexpr Vec3 Max() const { return center + extents; }
    // Ignores z and includes the edges. With centre 10 and extent 3 on x, values from 7 to 13 are
    // inside.
    constexpr bool Contains2D(Vec2 p) const {
        return p.x >= center.x - extents.x && p.x <= center.x + extents.x &&
               p.y >= center.y - extents.y && p.y <= center.y + extents.y;
    }
};

// The axis-aligned rectangle around four corners (of a rotated or scaled quad).
inline Rect BoundingRect(const Vec2 (&corners)[4]) {
    // Starts from the first corner rather than from zero, which would wrongly pull the origin in.
    // Corners (0,0), (2,1), (1,3), (-1,2) give x = -1, y = 0, width 3, height 3.
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

constexpr float DEG2RAD = 3.14159265358979323846f / 180.0f;

inline float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}
// Does not clamp t: Lerp(10, 20, 1.5) is 25. Pass t through Clamp01 first to stay between the
// ends.
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// 2D affine transform with a separate z: [a c tx; b d ty] applied to (x, y), z = zScale*z + tz.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    float zScale = 1, tz = 0;

    // Scales first, then rotates counter-clockwise (with y up), then moves. For t = (5, 0), 90
    // degrees and scale (2, 1), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2), up to
    // rounding.
    static Affine2D FromTRS(Vec3 t, float degrees, Vec3 s) {
        float rad = degrees * DEG2RAD;
        float cs = std::cos(rad), sn = std::sin(rad);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y, s.z, t.z};
    }
    Vec3 Apply(Vec3 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, zScale * p.z + tz};
    }
    // For directions and sizes: leaves out the translation, which applies to points only.
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The right operand acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)) up to rounding. A
    // child's world transform is thus parent * local, and swapping them gives a different result.
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty,
                zScale * o.zScale, zScale * o.tz + tz};
    }
    Affine2D Inverse() const {
        float det = a * d - b * c;
        // A transform flattened by a zero scale on x or y cannot be undone; the identity is
        // returned instead of dividing by zero.
        if (det == 0) {
            return {};
        }
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // A zero z scale is handled apart from x and y: the inverse then maps every z to 0 and
        // still undoes x and y.
        float iz = zScale != 0 ? 1 / zScale : 0;
        // The translation is turned back through the inverted matrix. With scale 2 and tx = 6, 1
        // maps to 8; the inverse has ia = 0.5 and tx = -3, and takes 8 back to 1.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), iz, -tz * iz};
    }
};

} // namespace engine
