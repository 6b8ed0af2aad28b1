#pragma once

#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

// An orthographic camera looking down -z from its transform's position (rotation is not used).
// Screen points are drawable pixels from the bottom-left, y up; viewport points are 0..1 over
// the screen. The orthographic size is half the visible height in world units; the visible half
// width is the size times the screen's aspect. A zero-size screen or camera gives the camera's
// own position (world) or the viewport centre, never NaN.
class Camera : public Component {
public:
    float orthographicSize = 5;
    Color backgroundColor{0, 0, 0, 1};
    // The main camera of the loaded scenes is the first enabled camera marked main, else the
    // first enabled camera.
    bool isMainCamera = true;

    static Camera* main();

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }
};

// The enabled cameras in the order they were enabled.
class CameraList : public EngineSystem {
public:
    std::vector<Camera*> cameras;
};

} // namespace engine
