/*
 * Converts the safe area from pixels to anchor fractions of the screen. Apply stores the size it
 * worked with, and Update runs it again once the screen differs from that.
 */
#include "kit/resize/KitSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace kit {

engine::Rect KitSafeArea::SafeArea() {
    engine::Rect area = engine::Screen::safeArea();
    if (SimulatedNotch <= 0) {
        return area;
    }
    // A notch of 100 on a full 1080x1920 area gives side 25 and the rectangle (25, 0, 1030, 1820).
    // The limits keep at least half the height and half the width.
    float notch = std::min(static_cast<float>(SimulatedNotch), area.height / 2);
    float side = std::min(notch / 4, area.width / 4);
    return {area.x + side, area.y, area.width - 2 * side, area.height - notch};
}

void KitSafeArea::Apply() {
    // Stored before the early return, so a disabled component does not retry each frame.
    appliedWidth = engine::Screen::width();
    appliedHeight = engine::Screen::height();
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!enable || !rect || appliedWidth <= 0 || appliedHeight <= 0) {
        return;
    }
    engine::Rect safe = SafeArea();
    auto w = static_cast<float>(appliedWidth), h = static_cast<float>(appliedHeight);
    rect->anchorMin = {safe.x / w, 0};
    rect->anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
}

void KitSafeArea::Update() {
    if (engine::Screen::width() != appliedWidth || engine::Screen::height() != appliedHeight) {
        Apply();
    }
}

} // namespace kit
