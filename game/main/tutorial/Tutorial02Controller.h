#pragma once

#include "game/main/tutorial/TutorialPointerStep.h"

namespace game {

// The second guided step: asks for a zoom, and at the first pinch or tap zooms in and points at
// a second cat; tapping the pointer closes the step. Layout "UI/Tutorial02".
class Tutorial02Controller : public TutorialPointerStep {
public:
    static constexpr const char* LAYOUT = "UI/Tutorial02";
    static constexpr float CAMERA_SIZE = 14;
    static constexpr double CAMERA_SECONDS = 0.25;

    // The zoom prompt, and the pointer placed over the cat.
    engine::Ref<engine::RectTransform> container;
    engine::Ref<engine::RectTransform> container2;
    engine::Ref<GameController> controller;
    int petId = 0;
    // The zoom step has happened; it runs once per overlay.
    bool hasScaleCallback = false;

    void Show(GameController& owner, int id);
    // The zoom prompt answered (a pinch or a tap): zooms in and places the pointer, once.
    void Zoom();
    void Hide() override;

protected:
    void Bind() override;
    void Update() override;

private:
    static bool ZoomGesture();
};

} // namespace game
