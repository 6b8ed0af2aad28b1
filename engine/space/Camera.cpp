/*
 * Keeps the list of enabled cameras, picks the main one from it, and converts points between
 * world, viewport and screen. Viewport space is the hub: conversions between world and screen are
 * chained through it. In all three spaces z is carried along unscaled, as an offset from the
 * camera in viewport and screen points.
 */
#include "engine/space/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"

#include <algorithm>

namespace engine {

Camera* Camera::main() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        return nullptr;
    }
    auto& list = engine->System<CameraList>().cameras;
    for (Camera* c : list) {
        if (c->isMainCamera) {
            return c;
        }
    }
    return list.empty() ? nullptr : list.front();
}

// Appending puts a camera that is enabled again behind the others, which can change what main()
// returns.
void Camera::OnEnable() {
    Engine::Current().System<CameraList>().cameras.push_back(this);
}

void Camera::OnDisable() {
    if (Engine* engine = Engine::TryCurrent()) {
        std::erase(engine->System<CameraList>().cameras, this);
    }
}

float Camera::aspect() const {
    return Screen::aspect();
}

int Camera::pixelWidth() const {
    return Screen::width();
}

int Camera::pixelHeight() const {
    return Screen::height();
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 eye = transform().position();
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    // With size 5 and aspect 2 the half width is 10, so a point 5 units right of the camera gives
    // 5 / 20 + 0.5 = 0.75.
    float vx = halfW != 0 ? (world.x - eye.x) / (2 * halfW) + 0.5f : 0.5f;
    float vy = halfH != 0 ? (world.y - eye.y) / (2 * halfH) + 0.5f : 0.5f;
    return {vx, vy, world.z - eye.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    Vec3 eye = transform().position();
    float halfH = orthographicSize;
    float halfW = orthographicSize * aspect();
    return {eye.x + (viewport.x - 0.5f) * 2 * halfW, eye.y + (viewport.y - 0.5f) * 2 * halfH,
            eye.z + viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    float w = static_cast<float>(pixelWidth());
    float h = static_cast<float>(pixelHeight());
    return {w > 0 ? screen.x / w : 0.5f, h > 0 ? screen.y / h : 0.5f, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()),
            viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// The z passed in is relative to the camera: to land on world z 0 with the camera at z 10, pass
// -10.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

} // namespace engine
