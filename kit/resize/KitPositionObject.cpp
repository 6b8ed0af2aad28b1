/*
 * Places or scales an object by the entry whose reference screen is closest in shape. Both
 * components share ChooseEntry, which reads the current screen ratio.
 */
#include "kit/resize/KitPositionObject.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "kit/resize/KitScreenFit.h"

namespace kit {
namespace {

template <class D> int ChooseEntry(const std::vector<D>& entries) {
    std::vector<KitSize> screens;
    for (const D& d : entries) {
        screens.push_back(d.screen);
    }
    // A 1080x2400 portrait screen has ratio 0.45: 9:16 differs by 0.11 and 3:4 by 0.30, so the
    // 9:16 entry is chosen.
    return KitScreenFit::Choose(screens, KitScreenFit::ScreenRatio(), 1, true);
}

} // namespace

void KitPositionObject::Apply() {
    int chosen = ChooseEntry(allData);
    if (chosen < 0) {
        return;
    }
    engine::Vec3 p = allData[static_cast<std::size_t>(chosen)].position;
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = {p.x, p.y};
    } else {
        transform().SetLocalPosition(p);
    }
}

void KitScaleObject::Apply() {
    int chosen = ChooseEntry(allData);
    // Unlike the position, the scale is written even when no entry fits.
    transform().SetLocalScale(chosen < 0 ? engine::Vec3{1, 1, 1}
                                         : allData[static_cast<std::size_t>(chosen)].scale);
}

} // namespace kit
