#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"

#include <vector>

namespace engine {

class Camera;

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// The root of a UI tree, covering the whole screen. With ScaleWithScreenSize, one canvas unit
// is scaleFactor() pixels, where the factor blends the width and height ratios to the reference
// resolution (match 0 = width, 1 = height) in log space. Canvases draw after the world, lower
// sorting orders first; a camera canvas is drawn the same way (an orthographic camera shows it
// unchanged), it only remembers the camera it was given. A Canvas below another canvas is part
// of that canvas.
class Canvas : public Component {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    int sortingOrder = 0;

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    float constantScaleFactor = 1;
    // Sprite pixels per canvas unit at pixelsPerUnit 100 (native size of images).
    float referencePixelsPerUnit = 100;

    float scaleFactor() const;
    // The canvas rectangle in canvas units, origin at the bottom-left.
    Rect rect() const;
    bool IsRootCanvas() const;

    // The root canvases of the loaded scenes, in draw order (by sorting order, then active
    // scene before the persistent one, then hierarchy order).
    static void CollectRootCanvases(std::vector<Canvas*>& out);

protected:
    // Makes sure the UI event system runs once there is UI.
    void Awake() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace engine
