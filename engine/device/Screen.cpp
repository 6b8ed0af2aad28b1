/*
 * Keeps one process-wide set of screen values that the setters clean up and the getters read back.
 * Sizes are clamped to zero or more and scales to positive values, so readers need no checks of
 * their own. The safe area falls back to the full screen whenever no explicit one is held.
 */
#include "engine/device/Screen.h"

#include <algorithm>

namespace engine {

namespace {

// The device has one screen; the backend owns its values.
struct ScreenState {
    int width = 540;
    int height = 960;
    float dpiScale = 1;
    float dpi = 96;
    bool hasSafeArea = false;
    Rect safeArea;
};
ScreenState state;

} // namespace

int Screen::width() {
    return state.width;
}

int Screen::height() {
    return state.height;
}

float Screen::dpiScale() {
    return state.dpiScale;
}

float Screen::dpi() {
    return state.dpi;
}

float Screen::aspect() {
    if (state.width <= 0 || state.height <= 0) {
        return 1;
    }
    return static_cast<float>(state.width) / static_cast<float>(state.height);
}

Rect Screen::safeArea() {
    if (state.hasSafeArea) {
        return state.safeArea;
    }
    return {0, 0, static_cast<float>(std::max(state.width, 0)),
            static_cast<float>(std::max(state.height, 0))};
}

void Screen::SetSize(int drawableWidth, int drawableHeight) {
    state.width = std::max(drawableWidth, 0);
    state.height = std::max(drawableHeight, 0);
    const Rect& s = state.safeArea;
    // An area reaching up to y 920 survives a height of 960 but is dropped at 900.
    if (state.hasSafeArea && (s.XMax() > state.width || s.YMax() > state.height)) {
        state.hasSafeArea = false;
    }
}

void Screen::SetDpiScale(float scale, float dotsPerInch) {
    state.dpiScale = scale > 0 ? scale : 1;
    // Uses the scale just corrected above: scale 2 without a density gives 192.
    state.dpi = dotsPerInch > 0 ? dotsPerInch : 96 * state.dpiScale;
}

void Screen::SetSafeArea(Rect area) {
    state.safeArea = area;
    state.hasSafeArea = true;
}

void Screen::ClearSafeArea() {
    state.hasSafeArea = false;
}

} // namespace engine
