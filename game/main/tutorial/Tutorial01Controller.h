#pragma once

#include "game/main/tutorial/TutorialPointerStep.h"

namespace game {

// The first guided step of level 1: points at one cat; tapping the pointer closes the step and
// the gameplay screen finds that cat. Layout "UI/Tutorial01".
class Tutorial01Controller : public TutorialPointerStep {
public:
    static constexpr const char* LAYOUT = "UI/Tutorial01";
    static constexpr float CAMERA_SIZE = 18;
    static constexpr double CAMERA_SECONDS = 0.25;

    // The pointer placed over the cat.
    engine::Ref<engine::RectTransform> container;

    // Starts the step on the cat `petId`; nothing once the guided level is done.
    void Show(GameController& controller, int petId);
    void Hide() override;

protected:
    void Bind() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace game
