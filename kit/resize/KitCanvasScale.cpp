/*
 * Turns the screen's shape into the canvas's match value. Awake applies it once, and Update
 * compares the screen with the size stored by the last Apply, so the work is repeated only after a
 * resize.
 */
#include "kit/resize/KitCanvasScale.h"

#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "kit/data/KitSetting.h"
#include "kit/resize/KitScreenFit.h"

#include <algorithm>
#include <limits>

namespace kit {

float KitCanvasScale::MatchFor(float ratio) const {
    std::vector<KitSize> screens;
    for (const Data& d : allData) {
        screens.push_back(d.screen);
    }
    // With an infinite limit a poor fit still counts, so -1 in practice means that allData is
    // empty.
    int chosen =
        KitScreenFit::Choose(screens, ratio, std::numeric_limits<float>::infinity(), false);
    if (chosen < 0) {
        return -1;
    }
    bool portrait = KitSetting::Orientation() == KitOrientation::Portrait;
    // A 1600x900 window in a portrait game has ratio 1.78 and gets 1.
    if (portrait ? ratio > 1 : ratio < 1) {
        return portrait ? 1.0f : 0.0f; // a window of the other shape: keep the short side whole
    }
    return allData[static_cast<std::size_t>(chosen)].scale;
}

void KitCanvasScale::Apply() {
    // Stored even when there is no canvas; otherwise Update would call Apply each frame.
    appliedWidth = engine::Screen::width();
    appliedHeight = engine::Screen::height();
    auto* canvas = gameObject().GetComponent<engine::Canvas>();
    float match = MatchFor(KitScreenFit::ScreenRatio());
    if (canvas && match >= 0) {
        canvas->matchWidthOrHeight = match;
    }
}

void KitCanvasScale::Awake() {
    Apply();
}

void KitCanvasScale::Update() {
    if (engine::Screen::width() != appliedWidth || engine::Screen::height() != appliedHeight) {
        Apply();
    }
}

} // namespace kit
