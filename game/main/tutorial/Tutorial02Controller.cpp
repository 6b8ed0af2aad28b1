#include "game/main/tutorial/Tutorial02Controller.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "game/main/GameController.h"

namespace game {

void Tutorial02Controller::Bind() {
    engine::LayoutBinder bind(gameObject());
    bind.Bind(container, "container");
    bind.Bind(container2, "container2");
}

void Tutorial02Controller::Show(GameController& owner, int id) {
    controller = owner;
    petId = id;
    if (container) {
        container->gameObject().SetActive(true);
    }
    if (container2) {
        container2->gameObject().SetActive(false);
    }
    gameObject().SetActive(true);
}

// Two fingers down, or any finger (or the mouse) going down this frame: a single tap counts as
// the zoom too, so that a player who does not know the pinch is not stuck.
bool Tutorial02Controller::ZoomGesture() {
    const engine::Input& input = engine::Input::Current();
    if (input.touchCount() > 1) {
        return true;
    }
    for (const engine::Touch& touch : input.Touches()) {
        if (touch.phase == engine::TouchPhase::Began) {
            return true;
        }
    }
    return false;
}

void Tutorial02Controller::Update() {
    if (ZoomGesture()) {
        Zoom();
    }
}

void Tutorial02Controller::Zoom() {
    if (hasScaleCallback) {
        return;
    }
    hasScaleCallback = true;
    if (container) {
        container->gameObject().SetActive(false);
    }
    if (controller) {
        controller->ScaleCenter(CAMERA_SIZE, CAMERA_SECONDS);
    }
    engine::StartRoutine(*this, [](Tutorial02Controller* self) -> engine::Routine {
        co_await engine::WaitSeconds(CAMERA_SECONDS);
        co_await self->PlacePointer(self->controller, self->petId, self->container2);
    }(this));
}

void Tutorial02Controller::Hide() {
    RaiseClosed();
    gameObject().SetActive(false);
}

} // namespace game
