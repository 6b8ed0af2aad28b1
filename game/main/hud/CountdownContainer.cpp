/*
 * Runs the overlay's countdown as a routine owned by the component, then passes control to the
 * continuation given to Show, which is held in a member until the last number has had its second.
 */
#include "game/main/hud/CountdownContainer.h"

#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"
#include "game/GameSound.h"

namespace game {

void CountdownContainer::Awake() {
    engine::LayoutBinder bind(gameObject());
    bind.Bind(timer, "txtCountdown");
}

void CountdownContainer::Show(std::function<void()> action) {
    gameObject().SetActive(true);
    callback = std::move(action);
    counting = true;
    engine::StartRoutine(*this, [](CountdownContainer* self) -> engine::Routine {
        for (int v = FROM; v > 0; --v) {
            if (self->timer) {
                self->timer->text = std::to_string(v);
            }
            // The sound index rises as the number falls: 3, 2, 1 play 0, 1, 2.
            GameSound::Instance().CatMeoLegendSfx(FROM - v);
            co_await engine::WaitSeconds(1);
        }
        // Cleared before the continuation runs, so IsCounting already answers false inside it.
        self->counting = false;
        // Hiding ends this routine's owner; the continuation is taken out first.
        auto done = std::move(self->callback);
        self->gameObject().SetActive(false);
        if (done) {
            done();
        }
    }(this));
}

} // namespace game
