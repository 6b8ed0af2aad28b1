#pragma once

#include "engine/core/Math.h"

#include <array>

namespace engine {

// Every tweened property is packed into up to four floats; the traits say how for each type
// the generic To() accepts (float, Vec2, Vec3, Color).
using TweenValue = std::array<float, 4>;

template <class T> struct TweenTraits;

template <> struct TweenTraits<float> {
    static constexpr int COMPONENTS = 1;
    static TweenValue Pack(float v) { return {v, 0, 0, 0}; }
    static float Unpack(const TweenValue& v) { return v[0]; }
};
template <> struct TweenTraits<Vec2> {
    static constexpr int COMPONENTS = 2;
    static TweenValue Pack(Vec2 v) { return {v.x, v.y, 0, 0}; }
    static Vec2 Unpack(const TweenValue& v) { return {v[0], v[1]}; }
};
template <> struct TweenTraits<Vec3> {
    static constexpr int COMPONENTS = 3;
    static TweenValue Pack(Vec3 v) { return {v.x, v.y, v.z, 0}; }
    static Vec3 Unpack(const TweenValue& v) { return {v[0], v[1], v[2]}; }
};
template <> struct TweenTraits<Color> {
    static constexpr int COMPONENTS = 4;
    static TweenValue Pack(Color c) { return {c.r, c.g, c.b, c.a}; }
    static Color Unpack(const TweenValue& v) { return {v[0], v[1], v[2], v[3]}; }
};

} // namespace engine
