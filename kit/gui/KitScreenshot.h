#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class Camera;
class Texture;
} // namespace engine

namespace kit {

// Captures what the main camera shows into a texture, and names screenshot files. The picture
// comes from the backend's frame (engine::ScreenCapture): Capture() takes `size` world units'
// worth of pixels from the bottom-left corner, Capture(rect) the given rectangle (pixels, y up).
class KitScreenshot : public engine::Component {
public:
    engine::Vec2 size{10, 10};
    std::shared_ptr<engine::Texture> screenShot;
    engine::Ref<engine::Camera> mainCamera;

    // The game's data folder; screenshots go to its "screenshots" folder.
    static inline std::filesystem::path dataFolder;

    engine::Vec2 ConvertWorldToPixelSize(engine::Vec2 worldSize) const;
    // Null (logged) when there is no frame to read or the size is empty.
    std::shared_ptr<engine::Texture> Capture();
    std::shared_ptr<engine::Texture> Capture(engine::Rect rect);

    // <data>/screenshots/_<platform>screen_<w>x<h>_<yyyy-MM-dd_HH-mm-ss>.png on the local clock;
    // "-2", "-3" ... are added when a screenshot of the same second exists.
    static std::filesystem::path ScreenshotName(const std::string& platform, int width, int height);
    // Routes the engine's screenshots (F12, --screenshot) through these utilities.
    static void InstallAsScreenCapture();

protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace kit
