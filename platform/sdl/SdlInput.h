#pragma once

#include "engine/core/Math.h"

#include <SDL.h>
#include <map>

namespace engine {

class AppEvents;
class Input;

// Turns SDL's events into the engine's touches and the app's events. The left mouse button is
// finger Input::MOUSE_FINGER_ID (click = tap, drag = pan); the wheel, and a trackpad's pinch or
// two-finger scroll (which SDL 2 delivers as wheel motion), zoom around the cursor as a
// two-finger pinch would; touch-screen fingers are touches of their own. Escape (and the
// Android back key) is the back button. Minimised or hidden = paused.
class SdlInput {
public:
    // What the host itself must do after an event.
    enum class Action {
        None,
        ToggleFullscreen,
        Screenshot,
        DumpTree,
        Resized,
        Redraw,
        AudioLost,
        DeviceReset
    };

    // Zoom factor per wheel notch (precise wheels give fractions of a notch).
    static constexpr float ZOOM_PER_NOTCH = 1.1f;

    // Window points and drawable pixels differ on high-DPI displays.
    void SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    Action Handle(const SDL_Event& event, Input& input, AppEvents& app);

    // A window point in screen pixels (drawable pixels, origin bottom-left, y up).
    Vec2 ToScreen(float windowX, float windowY) const;
    bool MouseHeld() const { return mouseHeld; }

private:
    Action HandleWindow(const SDL_WindowEvent& e, Input& input, AppEvents& app);
    Action HandleKey(const SDL_KeyboardEvent& e, AppEvents& app);
    void HandleFinger(const SDL_TouchFingerEvent& e, Input& input);
    void ReleaseMouse(Input& input);

    float scaleX = 1, scaleY = 1;
    int drawableW = 540, drawableH = 960;
    bool mouseHeld = false;
    Vec2 mousePosition;
    std::map<SDL_FingerID, int> fingers; // SDL finger -> engine finger id
    int nextFinger = 1;
};

} // namespace engine
