/*
 * Forwards capture, save and naming requests to installed callbacks, answering null, false or an
 * empty path when one is absent, since calling an empty std::function would throw.
 */
#include "engine/device/ScreenCapture.h"

#include "engine/core/Engine.h"

namespace engine {

ScreenCapture& ScreenCapture::Current() {
    return Engine::Current().System<ScreenCapture>();
}

std::shared_ptr<Texture> ScreenCapture::CaptureFrame() const {
    return provider ? provider() : nullptr;
}

bool ScreenCapture::Save(const Texture& picture, const std::filesystem::path& path) const {
    return saver && saver(picture, path);
}

std::filesystem::path ScreenCapture::NameFor(int width, int height) const {
    return namer ? namer(width, height) : std::filesystem::path();
}

} // namespace engine
