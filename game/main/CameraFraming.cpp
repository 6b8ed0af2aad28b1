/*
 * Computes camera size, allowed centre positions and pan and pinch steps from plain numbers,
 * without touching a camera. FramedSize feeds ZoomRange, whose result limits PinchedSize and gives
 * Scale its reference; Bounds depends on the current size, so it must be computed again after each
 * zoom before Clamp is used.
 */
#include "game/main/CameraFraming.h"

#include "game/GameConst.h"

#include <algorithm>
#include <cmath>

namespace game {

// A map 12 high with bars of 0.2 and 0.3 gives 12 / 1.5 = 8: 16 units are visible and the bars
// cover 4.
float CameraFraming::FramedSize(float mapHeight, float topHeight, float botHeight) {
    // The visible height 2S minus both bars (S * top + S * bot) equals the map height.
    return mapHeight / (2 - topHeight - botHeight);
}

engine::Vec2 CameraFraming::ZoomRange(float framedSize, float zoomMinMaxRatio) {
    return {framedSize / zoomMinMaxRatio, framedSize};
}

engine::Bounds CameraFraming::Bounds(float size, float aspect, const engine::Bounds& map,
                                     float topHeight, float botHeight) {
    const engine::Vec3 c = map.center;
    const engine::Vec3 e = map.extents;
    float xLo = c.x - e.x + size * aspect;
    float xHi = c.x + e.x - size * aspect;
    float xMin = std::min(xLo, 0.0f);
    float xMax = std::max(xHi, 0.0f);
    float yLo = c.y - e.y + size - size * botHeight;
    float yHi = c.y + e.y - size + size * topHeight;
    // At the framed size yLo equals yHi. Any larger size puts yLo above yHi, and the minimum then
    // collapses the range onto yHi.
    float yMin = std::min(yLo, yHi);
    float yMax = yHi;
    engine::Bounds box;
    box.center = {(xMin + xMax) / 2, (yMin + yMax) / 2, 0};
    box.extents = {(xMax - xMin) / 2, (yMax - yMin) / 2, 0};
    return box;
}

engine::Vec3 CameraFraming::Clamp(const engine::Bounds& bounds, engine::Vec3 position, float z) {
    engine::Vec3 lo = bounds.Min();
    // A multiplier of 1.1 takes size 5 to 5 * 0.9 = 4.5.
    engine::Vec3 hi = bounds.Max();
    auto clampAxis = [](float v, float min, float max) {
        if (v < min) {
            return min;
        }
        return v > max ? max : v;
    };
    return {clampAxis(position.x, lo.x, hi.x), clampAxis(position.y, lo.y, hi.y), z};
}

float CameraFraming::Scale(engine::Vec2 zoomValue, float currentSize) {
    return currentSize > 0 ? zoomValue.y / currentSize : 1.0f;
}

float CameraFraming::PanUnitsPerPixel(float scale) {
    return GameConst::PAN_SPEED / scale;
}

float CameraFraming::PinchedSize(float currentSize, float multiplier, engine::Vec2 zoomValue) {
    // Spreading the fingers (multiplier above 1) shrinks the size, that is zooms in.
    return std::clamp(currentSize * (2 - multiplier), zoomValue.x, zoomValue.y);
}

bool CameraFraming::IsPinchNoise(float multiplier) {
    return std::fabs(multiplier - 1) < PINCH_DEAD_ZONE;
}

} // namespace game
