#pragma once

namespace engine {

// The X server going away (killed, the session ended) makes Xlib end the process from inside
// whatever SDL call noticed, so the app never sees a quit. This hooks Xlib's fatal I/O error
// handler to quit the app as its close button would (the game saves on quit), flush the
// preference store and then end the process with exit code 1.
class SdlDisplayLoss {
public:
    // Call once the window is open on the x11 driver; does nothing on other drivers.
    static void Install();
};

} // namespace engine
