/*
 * Cuts a rectangle out of the backend's frame and keeps the result as the latest screenshot. A
 * size in world units is first turned into pixels through the camera, then takes the same path as
 * an explicit rectangle. The static part builds free file names and hands saving and naming to the
 * engine's screen capture, which needs no instance of the component.
 */
#include "kit/gui/KitScreenshot.h"

#include "engine/base/DeviceClock.h"
#include "engine/base/Log.h"
#include "engine/device/ScreenCapture.h"
#include "engine/render/Texture.h"
#include "engine/space/Camera.h"
#include "kit/textures/KitTexture.h"

#include <algorithm>
#include <cstdio>

namespace kit {
namespace {

// The part of a top-row-first frame from (x, y) counted from its bottom-left, opaque (RGB).
std::shared_ptr<engine::Texture> Crop(const engine::Texture& frame, int x, int y, int w, int h) {
    x = std::clamp(x, 0, frame.width());
    y = std::clamp(y, 0, frame.height());
    // The size is cut to what lies right of and above the corner: in a frame 100 wide, x = 90 and
    // w = 20 leave 10 columns.
    w = std::min(w, frame.width() - x);
    h = std::min(h, frame.height() - y);
    if (w <= 0 || h <= 0) {
        return nullptr;
    }
    std::vector<std::uint8_t> out(std::size_t(w) * h * 4);
    const auto& in = frame.Pixels();
    for (int row = 0; row < h; ++row) {
        // Rows are counted from the bottom in y but from the top in memory. With height 100, y =
        // 10 and h = 20, row 0 reads frame row 70 and row 19 reads row 89.
        int fromRow = frame.height() - 1 - (y + (h - 1 - row)); // top row of the crop first
        for (int col = 0; col < w; ++col) {
            std::size_t from = (std::size_t(fromRow) * frame.width() + x + col) * 4;
            std::size_t to = (std::size_t(row) * w + col) * 4;
            std::copy_n(in.begin() + long(from), 3, out.begin() + long(to));
            // The frame's own alpha is dropped, so the saved picture has no see-through areas.
            out[to + 3] = 255;
        }
    }
    return engine::Texture::FromPixels("screenshot", w, h, std::move(out));
}

} // namespace

void KitScreenshot::Start() {
    mainCamera = engine::Camera::main();
}

engine::Vec2 KitScreenshot::ConvertWorldToPixelSize(engine::Vec2 worldSize) const {
    engine::Camera* camera = mainCamera ? mainCamera.Get() : engine::Camera::main();
    if (!camera) {
        return {};
    }
    engine::Vec3 a = camera->WorldToScreenPoint({0, 0, 0});
    // The second point lies right of and below the origin, hence the swapped subtraction for y. At
    // 100 pixels per unit, an unrotated camera turns 10 x 10 units into 1000 x 1000 pixels.
    engine::Vec3 b = camera->WorldToScreenPoint({worldSize.x, -worldSize.y, 0});
    return {b.x - a.x, a.y - b.y};
}

std::shared_ptr<engine::Texture> KitScreenshot::Capture() {
    engine::Vec2 pixels = ConvertWorldToPixelSize(size);
    return Capture({0, 0, static_cast<float>(static_cast<int>(pixels.x)),
                    static_cast<float>(static_cast<int>(pixels.y))});
}

std::shared_ptr<engine::Texture> KitScreenshot::Capture(engine::Rect rect) {
    auto frame = engine::ScreenCapture::Current().CaptureFrame();
    if (!frame) {
        engine::Log::Error("screenshot: no frame to capture (no backend draws)");
        return nullptr;
    }
    auto shot = Crop(*frame, static_cast<int>(rect.x), static_cast<int>(rect.y),
                     static_cast<int>(rect.width), static_cast<int>(rect.height));
    if (!shot) {
        engine::Log::Error("screenshot: the area to capture is empty");
        return nullptr;
    }
    screenShot = shot;
    return shot;
}

std::filesystem::path KitScreenshot::ScreenshotName(const std::string& platform, int width,
                                                    int height) {
    engine::DeviceClock& clock = engine::DeviceClock::Current();
    engine::CivilTime t = clock.ToLocal(clock.NowUnix());
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    std::string stem = "_" + platform + "screen_" + std::to_string(width) + "x" +
                       std::to_string(height) + "_" + stamp;
    std::filesystem::path folder = dataFolder / "screenshots";
    std::filesystem::path path = folder / (stem + ".png");
    std::error_code ec;
    // Tries the plain name, then "-2", "-3" and so on. The error code keeps exists() from
    // throwing; on an error it returns false and the loop ends. No file is created here, so the
    // name is not reserved.
    for (int n = 2; std::filesystem::exists(path, ec); ++n) {
        path = folder / (stem + "-" + std::to_string(n) + ".png");
    }
    return path;
}

void KitScreenshot::InstallAsScreenCapture() {
    auto& capture = engine::ScreenCapture::Current();
    capture.SetSaver([](const engine::Texture& picture, const std::filesystem::path& path) {
        return KitTexture::SaveTexture(picture, path);
    });
    capture.SetNamer([](int width, int height) { return ScreenshotName("linux", width, height); });
}

} // namespace kit
