/*
 * Switches a badge object on or off and ignores an unset one.
 */
#include "game/lobby/claim/IconNotify.h"

#include "engine/core/GameObject.h"

namespace game {

void IconNotify::SetEnableIcon(bool value) {
    if (notiIcon) {
        notiIcon->SetActive(value);
    }
}

} // namespace game
