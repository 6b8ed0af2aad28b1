#pragma once

#include "engine/core/Math.h"

namespace engine {

// The drawable surface the game is shown on. The backend sets it at start-up and on every
// resize; everything else reads it. Screen space is drawable pixels with the origin at the
// bottom-left and y up, the space touches and camera conversions use.
class Screen {
public:
    static int width();
    static int height();
    // width / height; 1 when the screen has no height yet, so conversions stay defined.
    static float aspect();
    // Drawable pixels per window point (2 on a typical high-DPI display).
    static float dpiScale();
    // Pixels per inch of the drawable surface (dpiScale * 96 unless the backend knows better).
    static float dpi();
    // The part of the screen not covered by notches or rounded corners, in screen space. The
    // whole screen unless the backend sets one.
    static Rect safeArea();

    // Called by the backend. A size change keeps an explicit safe area only if it still fits.
    static void SetSize(int drawableWidth, int drawableHeight);
    static void SetDpiScale(float scale, float dotsPerInch = 0);
    static void SetSafeArea(Rect area);
    static void ClearSafeArea();
};

} // namespace engine
