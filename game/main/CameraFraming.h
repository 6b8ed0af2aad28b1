#pragma once

#include "engine/core/Math.h"

namespace game {

// The camera maths of level play, on plain numbers: how large the camera is when the whole map
// height fits between the screen's top and bottom bars, where its centre may go at a given size,
// and how pan and pinch move it. Sizes are orthographic sizes (half the visible height).
class CameraFraming {
public:
    // The size that shows a map `mapHeight` high exactly between bars covering `topHeight` and
    // `botHeight` of the half screen height.
    static float FramedSize(float mapHeight, float topHeight, float botHeight);
    // Smallest and largest size for a framed size and the authored largest-to-smallest ratio.
    static engine::Vec2 ZoomRange(float framedSize, float zoomMinMaxRatio);

    // The box the camera centre must stay in at `size` (zero depth). The horizontal range always
    // holds x = 0; a map shorter than the space between the bars pins the camera under the top bar.
    static engine::Bounds Bounds(float size, float aspect, const engine::Bounds& map,
                                 float topHeight, float botHeight);
    // `position` clamped into `bounds`, its z replaced by `z`.
    static engine::Vec3 Clamp(const engine::Bounds& bounds, engine::Vec3 position, float z);

    // Largest size over the current one: 1 fully zoomed out, more when zoomed in.
    static float Scale(engine::Vec2 zoomValue, float currentSize);
    // World units the camera moves per pixel of finger movement at `scale`.
    static float PanUnitsPerPixel(float scale);
    // The size after a pinch update with scale multiplier `multiplier`, clamped to `zoomValue`.
    static float PinchedSize(float currentSize, float multiplier, engine::Vec2 zoomValue);
    // Pinch updates this close to 1 are ignored.
    static constexpr float PINCH_DEAD_ZONE = 0.001f;
    static bool IsPinchNoise(float multiplier);
};

} // namespace game
