/*
 * Remembers a switch's state and shows the matching picture; without an image, only the state
 * changes.
 */
#include "game/popups/ToggleLook.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace game {

void ToggleLook::SetToggle(bool value) {
    on = value;
    if (auto* image = gameObject().GetComponent<engine::Image>()) {
        image->sprite = value ? onSprite : offSprite;
    }
}

} // namespace game
