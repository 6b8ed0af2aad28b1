#pragma once

#include "engine/core/EngineSystem.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine {

class Texture;

// How the game gets at the picture on screen. The backend installs a provider that draws the
// current frame and reads it back; the kit installs how screenshots are named and saved, so F12
// and --screenshot on every backend go through the kit's texture and screenshot utilities.
class ScreenCapture : public EngineSystem {
public:
    using Provider = std::function<std::shared_ptr<Texture>()>;
    using Saver = std::function<bool(const Texture&, const std::filesystem::path&)>;
    using Namer = std::function<std::filesystem::path(int width, int height)>;

    static ScreenCapture& Current();

    void SetProvider(Provider value) { provider = std::move(value); }
    // The frame as it is now (top row first), or null without a backend that can draw.
    std::shared_ptr<Texture> CaptureFrame() const;

    void SetSaver(Saver value) { saver = std::move(value); }
    void SetNamer(Namer value) { namer = std::move(value); }
    bool HasSaver() const { return static_cast<bool>(saver); }
    bool HasNamer() const { return static_cast<bool>(namer); }
    bool Save(const Texture& picture, const std::filesystem::path& path) const;
    std::filesystem::path NameFor(int width, int height) const;

private:
    Provider provider;
    Saver saver;
    Namer namer;
};

} // namespace engine
