#include "game/popups/CoverPicture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game {

void CoverPicture::Awake() {
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) {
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
    float scale = std::max(area.width / authoredSize.x, area.height / authoredSize.y);
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = {authoredSize.x * scale, authoredSize.y * scale};
}

} // namespace game
