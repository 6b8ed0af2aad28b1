// GameController: framing the camera between the screen's bars, its bounds, pan and pinch.
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/input/PinchGestureRecognizer.h"
#include "engine/space/Camera.h"
#include "engine/tween/TweenTo.h"
#include "engine/ui/RectTransform.h"
#include "game/main/CameraFraming.h"
#include "game/main/GameController.h"
#include "game/main/Level.h"

#include <algorithm>
#include <sstream>

namespace game {
namespace {

// Streams the number instead of using std::to_string, so 12.5 is logged as "12.5" and not
// "12.500000".
std::string Text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

// A missing marker counts as world height 0, so a bar with both of its markers missing measures as
// zero height instead of stopping the framing.
float GameController::MarkerWorldY(const engine::RectTransform* marker) const {
    if (!marker) {
        return 0;
    }
    engine::Vec2 screen = marker->ScreenPosition();
    return mainCamera->ScreenToWorldPoint({screen.x, screen.y, 0}).y;
}

// Needs a camera and a loaded level; without either, the earlier size, bar heights and zoom range
// stay in force. FrameCamera runs it before CalculateCameraBounds, which reads the bar heights set
// here.
void GameController::CalculateCameraZoom() {
    if (!mainCamera) {
        mainCamera = engine::Camera::main();
    }
    if (!mainCamera || !currentLevel) {
        return;
    }
    // Bar heights are kept as a share of the orthographic size, so they hold at any zoom: a gap of
    // 2 units at size 5 gives 0.4, and at size 10 the same bar spans 4 units, again 0.4. They must
    // be measured before the size changes below.
    float size = mainCamera->orthographicSize;
    topHeight = (MarkerWorldY(top_high.Get()) - MarkerWorldY(top_low.Get())) / size;
    botHeight = (MarkerWorldY(bot_high.Get()) - MarkerWorldY(bot_low.Get())) / size;
    float mapHeight = currentLevel->GetBounds().extents.y * 2;
    engine::Log::Info("map size y " + Text(mapHeight));
    float framed = CameraFraming::FramedSize(mapHeight, topHeight, botHeight);
    mainCamera->orthographicSize = framed;
    zoomValue = CameraFraming::ZoomRange(framed, zoomMinMaxRatio);
}

// A sizeCam of zero or less, such as the -1 passed by the callers here, means the camera's present
// size. Bounds depend on that size, so they go stale whenever the zoom changes.
void GameController::CalculateCameraBounds(float sizeCam) {
    if (!mainCamera || !currentLevel) {
        return;
    }
    float size = sizeCam > 0 ? sizeCam : mainCamera->orthographicSize;
    cameraBounds = CameraFraming::Bounds(size, mainCamera->aspect(), currentLevel->GetBounds(),
                                         topHeight, botHeight);
}

// Depth comes from the camera, so clamping a pan or a pinch never moves it nearer to or farther
// from the level.
engine::Vec3 GameController::CheckSetPosition(engine::Vec3 position) const {
    float z = mainCamera ? mainCamera->transform().position().z : position.z;
    return CameraFraming::Clamp(cameraBounds, position, z);
}

void GameController::FrameCamera() {
    CalculateCameraZoom();
    CalculateCameraBounds(-1);
    if (!mainCamera) {
        return;
    }
    engine::Transform& cam = mainCamera->transform();
    camPosZoomOutMax = CheckSetPosition(cam.position());
    cam.SetPosition(camPosZoomOutMax);
}

void GameController::ReCalculateCamera() {
    FrameCamera();
}

// The camera is dereferenced without a check, so callers must test mainCamera first, as ZoomIn and
// ScaleCenter do.
engine::Tween GameController::TweenCameraSize(float to, float duration) {
    engine::Camera* cam = mainCamera.Get();
    return engine::TweenTo<float>([cam] { return cam->orthographicSize; },
                                  [cam](float v) { cam->orthographicSize = v; }, to, duration)
        .SetTarget(*cam);
}

void GameController::ZoomIn(float zoomRatio, float duration, std::function<void()> callback) {
    if (!mainCamera) {
        return;
    }
    // The ratio applies to the largest size: with a range of 3 to 10, 0.8 gives 8, while 0.2 would
    // give 2 and is raised to 3.
    float target = std::clamp(zoomValue.y * zoomRatio, zoomValue.x, zoomValue.y);
    engine::Ref<GameController> self(this);
    TweenCameraSize(target, duration).OnComplete([self, callback = std::move(callback)] {
        if (!self) {
            return;
        }
        // The size has just changed, so the bounds are rebuilt before the callback can let the
        // player pan.
        self->CalculateCameraBounds(-1);
        if (callback) {
            callback();
        }
    });
}

void GameController::ScaleCenter(float orthoSize, float duration) {
    if (!enableInteract || !mainCamera) {
        return;
    }
    TweenCameraSize(std::clamp(orthoSize, zoomValue.x, zoomValue.y), duration);
}

float GameController::GetScale() const {
    return mainCamera ? CameraFraming::Scale(zoomValue, mainCamera->orthographicSize) : 1.0f;
}

void GameController::OnPan(engine::GestureRecognizer& gesture) {
    if (!enableInteract || !mainCamera || !gesture.IsExecuting()) {
        return;
    }
    engine::Transform& cam = mainCamera->transform();
    float unitsPerPixel = CameraFraming::PanUnitsPerPixel(GetScale());
    engine::Vec3 p = cam.position();
    // The camera moves against the drag so the picture follows the finger: at 0.01 units per
    // pixel, a 50 pixel drag in x shifts it by -0.5.
    engine::Vec3 moved{p.x - unitsPerPixel * gesture.deltaX(),
                       p.y - unitsPerPixel * gesture.deltaY(), p.z};
    cam.SetPosition(CheckSetPosition(moved));
}

void GameController::OnPinch(engine::GestureRecognizer& gesture) {
    if (!enableInteract || !gesture.IsExecuting() || !mainCamera) {
        return;
    }
    float m = scaleGesture->scaleMultiplier();
    if (CameraFraming::IsPinchNoise(m)) {
        return;
    }
    engine::Vec3 focus{gesture.focusX(), gesture.focusY(), 0};
    engine::Vec3 before = mainCamera->ScreenToWorldPoint(focus);
    mainCamera->orthographicSize =
        CameraFraming::PinchedSize(mainCamera->orthographicSize, m, zoomValue);
    engine::Log::Info("scale = " + Text(2 - m));
    engine::Vec3 after = mainCamera->ScreenToWorldPoint(focus);
    // The new size needs new bounds before the position is clamped against them.
    CalculateCameraBounds(-1);
    engine::Transform& cam = mainCamera->transform();
    // Keeps the point between the fingers in place: if it read x = 2 before the resize and 3
    // after, the camera moves by -1 and it reads 2 again, unless the clamp stops it at an edge.
    cam.SetPosition(CheckSetPosition(cam.position() - (after - before)));
}

} // namespace game
