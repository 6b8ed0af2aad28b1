/*
 * Switches a badge object on or off, ignoring an unset one, and hides it on Awake.
 */
#include "game/lobby/claim/IconClaim.h"

#include "engine/core/GameObject.h"

namespace game {

void IconClaim::SetEnableIcon(bool value) {
    if (notiIcon) {
        notiIcon->SetActive(value);
    }
}

void IconClaim::Awake() {
    SetEnableIcon(false);
}

} // namespace game
