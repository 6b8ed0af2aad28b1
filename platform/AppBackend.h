#pragma once

#include "engine/render/RenderList.h"

#include <functional>

namespace engine {

class Engine;

// What every backend does for the app: run the engine's frames, drawing each one from the render
// list the builder fills, until the app quits or the asked number of frames is done. The window
// (SdlApp) and the headless backend (HeadlessApp) are the two implementations.
class AppBackend {
public:
    using FrameBuilder = std::function<void(RenderList&)>;

    virtual ~AppBackend() = default;
    // Returns the process exit code.
    virtual int Run(Engine& engine, const FrameBuilder& build) = 0;
};

} // namespace engine
