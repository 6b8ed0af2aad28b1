/*
 * Runs the opening pointer step. Unless the guided level is already done, Show activates the
 * overlay with its pointer hidden, asks the camera to scale, and starts a routine that waits and
 * then lets PlacePointer reveal the pointer. Hide closes the overlay and tells the listeners.
 */
#include "game/main/tutorial/Tutorial01Controller.h"

#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "game/EventConfig.h"
#include "game/data/GameData.h"
#include "game/main/GameController.h"
#include "sdk/SDKManager.h"

namespace game {

void Tutorial01Controller::Bind() {
    engine::LayoutBinder(gameObject()).Bind(container, "container");
}

void Tutorial01Controller::Show(GameController& controller, int petId) {
    if (GameData::GameplayTutorial()) {
        return;
    }
    if (container) {
        container->gameObject().SetActive(false);
    }
    gameObject().SetActive(true);
    // The screen starts the guided level with interaction off, so this leaves the camera's
    // first framing as it is.
    controller.ScaleCenter(CAMERA_SIZE, CAMERA_SECONDS);
    engine::Ref<GameController> owner(controller);
    engine::StartRoutine(*this,
                         [](Tutorial01Controller* self, engine::Ref<GameController> owner,
                            int id) -> engine::Routine {
                             // Waits as long as the camera scaling takes, so the cat's screen
                             // point is not read while the view still moves.
                             co_await engine::WaitSeconds(CAMERA_SECONDS);
                             co_await self->PlacePointer(owner, id, self->container);
                         }(this, owner, petId));
    if (!EventConfig::StartTutorial()) {
        sdk::SDKManager::AddTrackingEvent(EventConfig::StartTutorialName);
        // Set together with the event, so a repeated Show does not report the start again.
        EventConfig::SetStartTutorial(true);
    }
}

void Tutorial01Controller::Hide() {
    gameObject().SetActive(false);
    RaiseClosed();
}

} // namespace game
