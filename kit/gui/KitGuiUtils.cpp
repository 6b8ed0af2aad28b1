/*
 * Passes both questions to the event system that is current at the time of the call, keeping no
 * state.
 */
#include "kit/gui/KitGuiUtils.h"

#include "engine/ui/EventSystem.h"

namespace kit {

bool KitGuiUtils::IsPointerOverUIObject() {
    return engine::EventSystem::Current().IsPointerOverUI();
}

bool KitGuiUtils::IsPointerOverUIObject(engine::Vec2 screenPoint) {
    return engine::EventSystem::Current().IsPointerOverUI(screenPoint);
}

} // namespace kit
