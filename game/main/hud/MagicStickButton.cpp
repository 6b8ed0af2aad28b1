/*
 * Runs the offer as a one-second routine that Show starts: it rewrites the timer text, and at zero
 * plays the exit state and disables the button. The bound parts are checked before use, so a
 * layout may lack the timer, animator or canvas group and the clock still runs.
 */
#include "game/main/hud/MagicStickButton.h"

#include "engine/animation/AnimationStatePlayer.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/PropertyTween.h"
#include "engine/ui/Text.h"
#include "kit/gui/KitButton.h"
#include "kit/utils/TimeUtils.h"

namespace game {

void MagicStickButton::Awake() {
    ToolButton::Awake();
    engine::LayoutBinder bind(gameObject());
    bind.Bind(timer, "txtStickTimer");
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    animator = gameObject().GetComponent<engine::AnimationStatePlayer>();
    kitButton = gameObject().GetComponent<kit::KitButton>();
}

void MagicStickButton::PlayState(const char* state) {
    if (animator) {
        animator->Play(state);
    }
}

void MagicStickButton::ShowSeconds(int seconds) {
    secondsLeft = seconds;
    if (timer) {
        timer->text = kit::TimeUtils::FormatSecondAsCountdownTimer(seconds);
        // The bound is exclusive: 6 is still white, 5 is the first second in the alarm colour.
        timer->color = seconds < ALARM_BELOW ? alarmColor : engine::Color{1, 1, 1, 1};
    }
}

void MagicStickButton::Show() {
    gameObject().SetActive(true);
    if (kitButton) {
        kitButton->SetEnabled(true);
    }
    PlayState("Button_In");
    // A repeated Show starts again from the full time; two live routines would both write the
    // timer.
    countdown.Stop();
    // The routine belongs to this button, so hiding the button stops the offer's clock.
    countdown = engine::StartRoutine(*this, [](MagicStickButton* self) -> engine::Routine {
        int left = OFFER_SECONDS;
        self->ShowSeconds(left);
        while (left > 0) {
            co_await engine::WaitSeconds(1);
            // Decremented before display: 15 appears at once, 14 after one second and 0 after
            // fifteen.
            self->ShowSeconds(--left);
        }
        self->PlayState("Button_out");
        // Only the button component is disabled, and the next Show enables it again.
        if (self->kitButton) {
            self->kitButton->SetEnabled(false);
        }
    }(this));
}

void MagicStickButton::FadeBtn() {
    // The fade lasts as long as a whole offer, counted from this call and not from the seconds
    // left.
    if (canvasGroup) {
        engine::PropertyTween::Fade(*canvasGroup, 0, OFFER_SECONDS);
    }
}

} // namespace game
