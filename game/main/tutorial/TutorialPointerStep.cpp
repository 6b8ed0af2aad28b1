/*
 * Shared part of the steps that point at a cat: it connects the close button, finds the cat and
 * places the pointer over it. PlacePointer keeps the cat in catObject, where MoveOver reads its
 * position and GetCatObject offers it to callers. Derived steps supply Bind and Hide, and start
 * PlacePointer after their camera wait.
 */
#include "game/main/tutorial/TutorialPointerStep.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Wait.h"
#include "engine/space/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "game/main/CatObject.h"
#include "game/main/GameController.h"

#include <string>

namespace game {

void TutorialPointerStep::Awake() {
    engine::LayoutBinder bind(gameObject());
    if (bind.Bind(button, "button")) {
        buttonConnection = button->clicked.Subscribe([this] { Hide(); });
    }
    Bind();
}

bool TutorialPointerStep::IsShowing() const {
    return gameObject().activeSelf();
}

engine::Routine TutorialPointerStep::PlacePointer(engine::Ref<GameController> owner, int id,
                                                  engine::Ref<engine::RectTransform> pointer) {
    co_await engine::WaitEndOfFrame();
    if (!owner || !pointer) {
        co_return;
    }
    // Forgets the cat of an earlier run, so a failed lookup cannot leave the old one selected.
    catObject.Reset();
    for (const auto& cat : owner->AllItems()) {
        if (cat && cat->id == id) {
            catObject = cat;
        }
    }
    if (!catObject) {
        engine::Log::Error("tutorial: the level has no hidden cat with id " + std::to_string(id));
    }
    MoveOver(*pointer, *owner);
    co_await engine::WaitEndOfFrame();
    co_await engine::WaitFrames(3);
    // Tested again because the pointer may have gone during the waits.
    if (pointer) {
        pointer->gameObject().SetActive(true);
    }
}

void TutorialPointerStep::MoveOver(engine::RectTransform& pointer,
                                   const GameController& owner) const {
    engine::Camera* camera = owner.MainCamera();
    auto* root = gameObject().GetComponent<engine::RectTransform>();
    if (!camera || !root) {
        return;
    }
    engine::Vec3 world = catObject ? catObject->transform().position() : engine::Vec3{};
    engine::Vec3 screen = camera->WorldToScreenPoint(world);
    // Screen pixels to the overlay's own units, measured from its lower-left corner.
    engine::Rect onScreen = root->ScreenRect();
    engine::Rect local = root->rect();
    // With an overlay 540 units wide drawn 1080 pixels wide, scale is 2, so a point 300 pixels
    // from the left edge lands at 150 units. The width's scale serves both axes.
    float scale = local.width > 0 ? onScreen.width / local.width : 1;
    // Both anchors at the lower-left corner make anchoredPosition count from there.
    pointer.anchorMin = pointer.anchorMax = {0, 0};
    pointer.anchoredPosition = {(screen.x - onScreen.x) / scale, (screen.y - onScreen.y) / scale};
}

} // namespace game
