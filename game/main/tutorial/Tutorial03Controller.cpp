/*
 * Shows the hint-button step and marks the guided level as done when its button is tapped. Awake
 * connects that button to Hide, while OnEnable starts a repeating pulse on the hint button. Hide
 * sets the done flag first, then closes the overlay, notifies listeners and reports the finish.
 */
#include "game/main/tutorial/Tutorial03Controller.h"

#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutBinder.h"
#include "game/EventConfig.h"
#include "game/data/GameData.h"
#include "game/main/GameController.h"
#include "sdk/SDKManager.h"

namespace game {

void Tutorial03Controller::Awake() {
    engine::LayoutBinder bind(gameObject());
    if (bind.Bind(button, "button")) {
        buttonConnection = button->clicked.Subscribe([this] { Hide(); });
    }
    hintButton = bind.Object("hintButton");
}

// Routines stop with the overlay, so the nudge starts again each time it shows.
void Tutorial03Controller::OnEnable() {
    if (hintButton) {
        engine::StartRoutine(*this, FastAutoPlayIdleAnim());
    }
}

void Tutorial03Controller::Show(GameController& controller) {
    gameObject().SetActive(true);
    controller.ScaleCenter(CAMERA_SIZE, CAMERA_SECONDS);
}

void Tutorial03Controller::Hide() {
    // Set before OnClosed is raised, so listeners already see the guided level as done.
    GameData::SetGameplayTutorial(true);
    gameObject().SetActive(false);
    OnClosed.Raise();
    if (!EventConfig::FinishTutorial()) {
        sdk::SDKManager::AddTrackingEvent(EventConfig::FinishTutorialName);
        EventConfig::SetFinishTutorial(true);
    }
}

engine::Routine Tutorial03Controller::FastAutoPlayIdleAnim() {
    for (bool shortGap = true; hintButton; shortGap = !shortGap) {
        engine::Transform& t = hintButton->transform();
        // Clears a pulse cut short earlier and its leftover scale, so each one grows from 1.
        engine::KillTweensOf(t);
        t.SetLocalScale({1, 1, 1});
        engine::TransformTween::Scale(t, 1.15f, 0.15)
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(2, engine::LoopType::Yoyo);
        // The gap runs from the start of a pulse: 0.15 s out and 0.15 s back leave 0.5 s of rest
        // in the short gap.
        co_await engine::WaitSeconds(shortGap ? IDLE_GAP_SHORT : IDLE_GAP_LONG);
    }
}

} // namespace game
