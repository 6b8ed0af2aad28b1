#pragma once

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Event.h"

namespace engine {

// What the app as a whole goes through, as the backend sees it: pause when the window is hidden
// or minimised (resume when it comes back), focus, the back button (Escape) and quit. The backend
// raises these between frames; game code subscribes through AppEvents::Current(). Each event
// fires on a change only, so a handler never sees "paused" twice in a row.
class AppEvents : public EngineSystem {
public:
    static AppEvents& Current() { return Engine::Current().System<AppEvents>(); }

    Event<AppEvents, bool> onPause; // true: gone to the background; false: back in front
    Event<AppEvents, bool> onFocus;
    Event<AppEvents> onBack;
    // A letter or digit key pressed (lower case), for the game's keyboard shortcuts.
    Event<AppEvents, char> onKey;
    Event<AppEvents> onQuit; // raised once, before the app ends

    bool paused() const { return isPaused; }
    bool focused() const { return isFocused; }
    bool quitRequested() const { return quitting; }

    // Backend side.
    void SetPaused(bool value) {
        if (value != isPaused) {
            isPaused = value;
            onPause.Raise(value);
        }
    }
    void SetFocused(bool value) {
        if (value != isFocused) {
            isFocused = value;
            onFocus.Raise(value);
        }
    }
    void Back() { onBack.Raise(); }
    void Key(char key) { onKey.Raise(key); }
    // Asks the app to end after the current frame (the window's close button, or the game's own
    // quit); the quit notification goes out once.
    void RequestQuit() {
        if (!quitting) {
            quitting = true;
            onQuit.Raise();
        }
    }

private:
    bool isPaused = false;
    bool isFocused = true;
    bool quitting = false;
};

} // namespace engine
