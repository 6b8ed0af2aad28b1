#pragma once

#include "engine/core/Math.h"
#include "engine/routine/RoutineHandle.h"
#include "game/main/hud/ToolButton.h"

namespace engine {
class AnimationStatePlayer;
class CanvasGroup;
} // namespace engine

namespace kit {
class KitButton;
}

namespace game {

// The magic stick, offered for a limited time: it has no stock, so its badge always shows the
// advert sign, and a small timer counts the offer's seconds down. When the timer reaches 00:00
// the button slides out and stops answering, though it stays on screen.
class MagicStickButton : public ToolButton {
public:
    static constexpr int OFFER_SECONDS = 15;
    // Below this many seconds the timer turns to the alarm colour.
    static constexpr int ALARM_BELOW = 6;

    engine::Ref<engine::Text> timer;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::AnimationStatePlayer> animator;
    engine::Ref<kit::KitButton> kitButton;
    engine::Color alarmColor{1, 0.3f, 0.25f, 1};

    void Show();
    void FadeBtn();
    // Seconds left of the offer as last shown (0 once it has run out).
    int SecondsLeft() const { return secondsLeft; }

protected:
    void Awake() override;

private:
    void ShowSeconds(int seconds);
    void PlayState(const char* state);
    engine::RoutineHandle countdown;
    int secondsLeft = 0;
};

} // namespace game
