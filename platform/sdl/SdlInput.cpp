/*
 * Translates SDL events into touches for Input and calls on AppEvents, and returns as an Action
 * what the caller has to do itself. SetGeometry must follow a change of window size, because
 * positions are computed from what it stored. The held mouse button and the finger map are kept
 * between events, so that a move or an end is passed on only after its beginning.
 */
#include "platform/sdl/SdlInput.h"

#include "engine/device/AppEvents.h"
#include "engine/input/Input.h"

#include <cmath>

namespace engine {

// A 400-point window with 800 drawable pixels gives a scale of 2. A window size of zero falls back
// to 1 instead of dividing by it.
void SdlInput::SetGeometry(int windowWidth, int windowHeight, int drawableWidth,
                           int drawableHeight) {
    drawableW = drawableWidth;
    drawableH = drawableHeight;
    scaleX = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1;
    scaleY = windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1;
}

Vec2 SdlInput::ToScreen(float windowX, float windowY) const {
    // SDL's y grows downwards, so it is flipped: at scale 2 and a drawable height of 600, the
    // point (10, 20) becomes (20, 560).
    return {windowX * scaleX, static_cast<float>(drawableH) - windowY * scaleY};
}

// Ends a held press as cancelled, at its last known position. The button-up that may still follow
// is then ignored, because mouseHeld is already false.
void SdlInput::ReleaseMouse(Input& input) {
    if (mouseHeld) {
        mouseHeld = false;
        input.FeedTouch(Input::MOUSE_FINGER_ID, mousePosition, TouchPhase::Cancelled);
    }
}

SdlInput::Action SdlInput::Handle(const SDL_Event& event, Input& input, AppEvents& app) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events with this id. They arrive as finger events too,
        // so taking both would count each touch twice.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
            mouseHeld = true;
            mousePosition =
                ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            input.FeedTouch(Input::MOUSE_FINGER_ID, mousePosition, TouchPhase::Began);
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && mouseHeld) {
            mousePosition =
                ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            input.FeedTouch(Input::MOUSE_FINGER_ID, mousePosition, TouchPhase::Moved);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT &&
            mouseHeld) {
            mouseHeld = false;
            mousePosition =
                ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            input.FeedTouch(Input::MOUSE_FINGER_ID, mousePosition, TouchPhase::Ended);
        }
        break;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        float notches = event.wheel.preciseY;
        // With flipped scrolling SDL reports the opposite sign, so it is turned back.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            notches = -notches;
        }
        if (notches != 0) {
            Vec2 focus = ToScreen(static_cast<float>(event.wheel.mouseX),
                                  static_cast<float>(event.wheel.mouseY));
            // A power makes notches add up evenly: 2 notches zoom by 1.21, and one up followed by
            // one down returns to 1.
            input.FeedWheelPinch(focus, std::pow(ZOOM_PER_NOTCH, notches));
            input.FeedWheelScroll(focus, notches);
        }
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        HandleFinger(event.tfinger, input);
        break;
    case SDL_KEYDOWN:
        return HandleKey(event.key, app);
    case SDL_WINDOWEVENT:
        return HandleWindow(event.window, input, app);
    case SDL_APP_WILLENTERBACKGROUND:
        ReleaseMouse(input);
        input.CancelAll();
        app.SetPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        app.SetPaused(false);
        return Action::Redraw;
    case SDL_AUDIODEVICEREMOVED:
        // Losing a recording device does not affect the sound output.
        if (!event.adevice.iscapture) {
            return Action::AudioLost;
        }
        break;
    case SDL_RENDER_DEVICE_RESET:
        return Action::DeviceReset;
    case SDL_RENDER_TARGETS_RESET:
        return Action::Redraw;
    case SDL_QUIT:
        app.RequestQuit();
        break;
    default:
        break;
    }
    return Action::None;
}

void SdlInput::HandleFinger(const SDL_TouchFingerEvent& e, Input& input) {
    // Touch positions are normalised over the window.
    Vec2 position{e.x * static_cast<float>(drawableW), (1 - e.y) * static_cast<float>(drawableH)};
    auto it = fingers.find(e.fingerId);
    if (e.type == SDL_FINGERDOWN) {
        // SDL's finger ids are mapped to small numbers counted up from 1. A finger that is still
        // in the map keeps its number.
        if (it == fingers.end()) {
            it = fingers.emplace(e.fingerId, nextFinger++).first;
        }
        input.FeedTouch(it->second, position, TouchPhase::Began);
        return;
    }
    // Drops moves and lifts of a finger with no entry, such as one still down when the window was
    // minimised and the map was cleared.
    if (it == fingers.end()) {
        return;
    }
    if (e.type == SDL_FINGERMOTION) {
        input.FeedTouch(it->second, position, TouchPhase::Moved);
    } else {
        input.FeedTouch(it->second, position, TouchPhase::Ended);
        // Erased only after its number was used for the last touch; the next press gets a new one.
        fingers.erase(it);
    }
}

SdlInput::Action SdlInput::HandleKey(const SDL_KeyboardEvent& e, AppEvents& app) {
    // Holding a key down acts once, so a held Escape goes back a single step and a held F11 does
    // not flicker between modes.
    if (e.repeat) {
        return Action::None;
    }
    switch (e.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        app.Back();
        return Action::None;
    case SDLK_F11:
        return Action::ToggleFullscreen;
    case SDLK_F12:
        return Action::Screenshot;
    case SDLK_F10:
        return Action::DumpTree;
    default:
        break;
    }
    SDL_Keycode k = e.keysym.sym;
    // The keycode does not change with Shift, so letters arrive in lower case.
    if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) {
        app.Key(static_cast<char>(k)); // SDL's keycodes of these keys are their characters
    }
    return Action::None;
}

SdlInput::Action SdlInput::HandleWindow(const SDL_WindowEvent& e, Input& input, AppEvents& app) {
    switch (e.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        // ReleaseMouse goes first to reset mouseHeld, which CancelAll has no access to. Clearing
        // the map makes later events of the old fingers be dropped.
        ReleaseMouse(input);
        input.CancelAll();
        fingers.clear();
        app.SetPaused(true);
        return Action::None;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
        app.SetPaused(false);
        // A frame whose content did not change is not drawn again by itself, so a window that
        // reappears has to ask for it.
        return Action::Redraw;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        app.SetFocused(true);
        return Action::None;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A held button whose release goes to another window would stay down for ever.
        ReleaseMouse(input);
        // Losing focus does not pause the app or touch the fingers; that is left to minimising and
        // hiding.
        app.SetFocused(false);
        return Action::None;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL sends this event for size changes made by the user and by the program alike. The
        // scale stays as it was until the caller passes the new sizes to SetGeometry.
        return Action::Resized;
    case SDL_WINDOWEVENT_EXPOSED:
        return Action::Redraw;
    case SDL_WINDOWEVENT_CLOSE:
        app.RequestQuit();
        return Action::None;
    default:
        return Action::None;
    }
}

} // namespace engine
