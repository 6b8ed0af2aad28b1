#pragma once

#include "engine/routine/RoutineHandle.h"
#include "game/main/hud/ToolButton.h"

namespace engine {
class AnimationStatePlayer;
}

namespace game {

// The hint button's badge: the player's hints in stock. Now and then it wiggles ("Button_Idle")
// to remind the player it is there; the copy inside the hint tutorial wiggles only when asked.
class HintButton : public ToolButton {
public:
    static constexpr const char* IDLE_STATE = "Button_Idle";

    engine::Ref<engine::AnimationStatePlayer> animator;
    bool isInTutMode = false;

    int GetNumTool() const override;
    // The tutorial's quick wiggle: "Button_Idle" every 0.8 s and 1 s in turn, for ever.
    void FastAutoPlayIdleAnim();

protected:
    void Awake() override;
    void Start() override;

private:
    void PlayIdle();
    engine::RoutineHandle idle;
};

} // namespace game
