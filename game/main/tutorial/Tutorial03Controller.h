#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

namespace game {

class GameController;

// The last guided step: points at the hint button (a copy drawn in the overlay, nudging itself
// to be pressed). Closing it ends the guided level for good, and the gameplay screen then gives
// the free hint. Layout "UI/Tutorial03".
class Tutorial03Controller : public engine::Component {
public:
    static constexpr const char* LAYOUT = "UI/Tutorial03";
    static constexpr float CAMERA_SIZE = 20;
    static constexpr double CAMERA_SECONDS = 0.25;
    // The copy's nudge comes 0.8 s and 1 s apart, in turn.
    static constexpr double IDLE_GAP_SHORT = 0.8;
    static constexpr double IDLE_GAP_LONG = 1.0;

    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> hintButton;
    engine::Event<Tutorial03Controller> OnClosed;

    void Show(GameController& controller);
    void Hide();

protected:
    void Awake() override;
    void OnEnable() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Routine FastAutoPlayIdleAnim();

    engine::Connection buttonConnection;
};

} // namespace game
