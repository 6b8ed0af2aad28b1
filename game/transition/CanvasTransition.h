#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "engine/routine/Routine.h"

#include <functional>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class CatIconContainer;

// The cat-shaped window that closes over the lobby onto the collection cat, survives the change
// to the gameplay scene, opens over it and sends the cat off with its out clip. Layout
// "UI/CanvasTransition"; one at a time, reachable through Current() until it is destroyed.
class CanvasTransition : public engine::Component {
public:
    static constexpr const char* LAYOUT = "UI/CanvasTransition";
    static constexpr const char* NEXT_SCENE = "MainScene";
    static constexpr float OPEN_SCALE = 50;
    static constexpr double CLOSE_TIME = 1;
    static constexpr double OPEN_TIME = 1;
    static constexpr double ICON_OUT_TIME = 1;
    // The widget's offset from the window's centre while the window is closed, so that the
    // cat's picture (above the widget's middle) sits in the window.
    static constexpr float ICON_Y_IN_WINDOW = -90;

    // Called when the icon has left and the level may open (the gameplay screen's opening).
    static inline std::function<void()> openingGameplay;

    engine::Ref<engine::GameObject> transitionMask;
    engine::Ref<engine::GameObject> catMask;
    engine::Ref<CatIconContainer> catIconContainer;
    engine::Ref<engine::GameObject> otherContainer;
    engine::Ref<engine::GameObject> midBehindContainer, midAboveContainer;

    ~CanvasTransition() override;
    // Instantiates the layout as a scene root; null (logged) when it is missing.
    static CanvasTransition* Create();
    static CanvasTransition* Current();
    // Destroys the current transition, if any (a level won, the way home, a new lobby).
    static void DestroyCurrent();

    // Closes the window onto the icon, runs `callback` (which loads the next scene), opens the
    // window once that scene is loaded and plays the icon's way out. A second call while one
    // runs is ignored.
    void PlayTransition(std::function<void()> callback);
    void DoCatIconOutAnimation();
    void StopAnimation();
    bool IsPlaying() const { return playing; }

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Routine Transition(std::function<void()> callback);
    engine::Routine IconOut();
    void CarryIcon();

    bool playing = false;
};

} // namespace game
