/*
 * Drives the hint badge's wiggle with one of two endless routines, a slow reminder begun by Start
 * or a quick one begun on request. Both are kept in the same handle, so the quick one can replace
 * the slow one.
 */
#include "game/main/hud/HintButton.h"

#include "engine/animation/AnimationStatePlayer.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "game/data/GameData.h"

#include <random>

namespace game {

int HintButton::GetNumTool() const {
    GameData* data = GameData::Instance();
    return data ? data->hint : 0;
}

void HintButton::Awake() {
    // The base class binds the badge's parts, so this call must stay.
    ToolButton::Awake();
    if (!animator) {
        animator = gameObject().GetComponent<engine::AnimationStatePlayer>();
    }
}

void HintButton::PlayIdle() {
    if (animator) {
        animator->Play(IDLE_STATE);
    }
}

void HintButton::Start() {
    if (!animator || isInTutMode) {
        return;
    }
    // A double wiggle every 15 to 19 whole seconds.
    idle = engine::StartRoutine(*this, [](HintButton* self) -> engine::Routine {
        // One generator, seeded once, serves every hint button.
        static std::minstd_rand random(std::random_device{}());
        std::uniform_int_distribution<int> pause(15, 19);
        for (;;) {
            // The pause comes first, so a new button rests at least 15 seconds before its first
            // wiggle.
            co_await engine::WaitSeconds(pause(random));
            self->PlayIdle();
            co_await engine::WaitSeconds(0.8);
            self->PlayIdle();
        }
    }(this));
}

void HintButton::FastAutoPlayIdleAnim() {
    // Without this stop both loops would keep replaying the state over each other.
    idle.Stop();
    idle = engine::StartRoutine(*this, [](HintButton* self) -> engine::Routine {
        for (;;) {
            self->PlayIdle();
            co_await engine::WaitSeconds(0.8);
            self->PlayIdle();
            co_await engine::WaitSeconds(1);
        }
    }(this));
}

} // namespace game
