#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"

#include <functional>
#include <vector>

namespace engine {
class Transform;
} // namespace engine

namespace game {

class GameController;
class Tutorial01Controller;
class Tutorial02Controller;
class Tutorial03Controller;
class Tutorial04Controller;

// Runs the gameplay tutorials of one level: the guided chain of level 1 (point at cat 9 and find
// it, ask for a zoom and point at cat 4, point at the hint button and give the free hint), and
// the wrong-tap overlay on a wrong tap until it has been closed once. The gameplay screen builds
// it with the level and calls Begin once the level is loaded.
class GameplayTutorials : public engine::Component {
public:
    static constexpr int FIRST_CAT_ID = 9;
    static constexpr int SECOND_CAT_ID = 4;
    // Canvas units a banner takes at the bottom of the screen.
    static constexpr float BANNER_HEIGHT = 160;

    engine::Ref<Tutorial01Controller> tutorial01;
    engine::Ref<Tutorial02Controller> tutorial02;
    engine::Ref<Tutorial03Controller> tutorial03;
    engine::Ref<Tutorial04Controller> tutorial04;

    // Instantiates the four overlays, hidden, under one object (under `parent`, or a scene root).
    static GameplayTutorials* Create(engine::Transform* parent = nullptr);

    // Shows the wrong-tap overlay unless it has been closed once.
    void ShowWrongTap();
    // Follows `controller`'s wrong taps and, while the guided level is not done, starts it with
    // step 1. `hint` gives the free hint at the end of the chain (the screen's hint booster,
    // free in level 1); without one the level play hints directly.
    void Begin(GameController& controller, std::function<void()> hint = {});
    // Lifts the bottom of the zoom prompt and of the hint step above a banner (or drops them).
    void LayoutForBanner(bool bannerShowing);
    // The guided chain is running (a step shows, or is about to).
    bool IsGuiding() const { return guiding; }

protected:
    bool WantsUpdate() const override { return false; }

private:
    void Step1Closed();
    void Step2Closed();
    void Step3Closed();
    void FreeHint();
    void SelectPointedCat(class TutorialPointerStep& step);

    engine::Ref<GameController> controller;
    std::function<void()> hint;
    std::vector<engine::Connection> connections;
    bool guiding = false;
};

} // namespace game
