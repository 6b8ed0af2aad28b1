/*
 * Resizes a picture in every late update to cover or fit its parent, working from the size its
 * layout gave it.
 */
#include "game/popups/CoverPicture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {

void CoverPicture::Awake() {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
        // Kept once, because LateUpdate overwrites sizeDelta and would otherwise scale its own
        // result.
        authoredSize = rect->sizeDelta;
    }
}

void CoverPicture::LateUpdate() {
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    engine::Transform* parent = transform().parent();
    auto* parentRect =
        parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect || !parentRect || authoredSize.x <= 0 || authoredSize.y <= 0) {
        return;
    }
    engine::Rect area = parentRect->rect();
    float wide = area.width / authoredSize.x, tall = area.height / authoredSize.y;
    // An 800 by 1000 picture in a 1600 by 1000 area gives 2 and 1: covering takes 2 (1600 by
    // 2000), contain takes 1 (800 by 1000).
    float scale = contain ? std::min(wide, tall) : std::max(wide, tall);
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {authoredSize.x * scale, authoredSize.y * scale};
}

} // namespace game
