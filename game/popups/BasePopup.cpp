/*
 * Drives a popup from hidden to open to closed with two animation clips. Awake binds the parts,
 * Show activates the object and plays the open clip, and Hide plays the close clip while a routine
 * waits out its length. Both ways of ending a close meet in FinishClose, which deactivates the
 * popup and then runs the queued actions. The closing flag ties these together: it makes repeated
 * Hide calls join the running close and tells Show to finish it first.
 */
#include "game/popups/BasePopup.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"

namespace game {

BasePopup::~BasePopup() = default;

engine::GameObject* BasePopup::InstantiateHidden(const char* path, engine::Transform* parent) {
    engine::GameObject* root = engine::Layout::Instantiate(path, parent);
    if (root) {
        root->SetActive(false);
    }
    return root;
}

void BasePopup::ReportMissing(bool found, const char* path) {
    if (!found) {
        engine::Log::Error(std::string("popup: the layout ") + path + " has no popup at its root");
    }
}

void BasePopup::CueSoundAfter(const std::string& cue, double seconds) {
    // The values are passed as parameters, which the coroutine copies into its own frame; captures
    // would be lost with the temporary lambda.
    engine::StartRoutine(*this, [](std::string name, double wait) -> engine::Routine {
        co_await engine::WaitSeconds(wait);
        if (cueSound) {
            cueSound(name);
        }
    }(cue, seconds));
}

void BasePopup::Awake() {
    BindFrame();
    // Runs after BindFrame because the backdrop set-up needs mask to be bound.
    OnCreate();
}

void BasePopup::BindFrame() {
    engine::LayoutBinder bind(gameObject());
    bind.Bind(mask, "mask");
    if (bind.Bind(anim, "anim")) {
        popupInAnimationClip = anim->GetClip(OPEN_CLIP);
        popupOutAnimationClip = anim->GetClip(CLOSE_CLIP);
        if (!popupInAnimationClip || !popupOutAnimationClip) {
            engine::Log::Error("popup " + gameObject().name() + ": \"anim\" lacks the clips " +
                               OPEN_CLIP + " and " + CLOSE_CLIP);
        }
    }
}

void BasePopup::OnCreate() {
    SetUpBackdrop();
}

void BasePopup::SetUpBackdrop() {
    if (!mask) {
        return;
    }
    maskConnection = mask->clicked.Subscribe([this] {
        if (EnableClickMasking) {
            Hide();
        }
    });
}

double BasePopup::OpenDuration() const {
    return popupInAnimationClip ? popupInAnimationClip->length : 0;
}

double BasePopup::CloseDuration() const {
    return popupOutAnimationClip ? popupOutAnimationClip->length : 0;
}

engine::Transform* BasePopup::Container() const {
    if (!anim || anim->transform().childCount() == 0) {
        return nullptr;
    }
    return anim->transform().GetChild(0);
}

void BasePopup::Show() {
    if (closing) {
        // Stopped first, or the old routine would later close the popup that is being shown again.
        closeRoutine.Stop();
        FinishClose();
    }
    gameObject().SetActive(true);
    SetInteractable(true);
    engine::Log::Info("popup: " + gameObject().name() + " shown");
    if (anim && popupInAnimationClip && anim->GetClip(OPEN_CLIP)) {
        anim->Play(popupInAnimationClip->name);
    }
}

void BasePopup::Hide(std::function<void()> onFinish) {
    // An inactive popup has nothing to close, so onFinish is neither kept nor called.
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    if (onFinish) {
        pendingFinish.push_back(std::move(onFinish));
    }
    if (closing) {
        return; // the running close calls this action too
    }
    closing = true;
    SetInteractable(false);
    if (anim && popupOutAnimationClip && anim->GetClip(CLOSE_CLIP)) {
        anim->Play(popupOutAnimationClip->name);
    }
    // With no close clip the wait is 0 seconds, but the close still ends through the routine.
    closeRoutine = engine::StartRoutine(*this, Closing(CloseDuration()));
}

// The close follows the clip's clock: a popup shown while the game stands still (time scale 0)
// plays its clips in real time.
engine::Routine BasePopup::Closing(double seconds) {
    if (anim && anim->useUnscaledTime) {
        co_await engine::WaitRealSeconds(seconds);
    } else {
        co_await engine::WaitSeconds(seconds);
    }
    FinishClose();
}

void BasePopup::FinishClose() {
    // Cleared before the actions run, so one of them may call Show without finishing this close a
    // second time.
    closing = false;
    // Moved to a local list, so an action that calls Show or Hide on this popup cannot change the
    // list being walked.
    std::vector<std::function<void()>> actions = std::move(pendingFinish);
    pendingFinish.clear();
    HideAction();
    engine::Log::Info("popup: " + gameObject().name() + " closed");
    for (auto& action : actions) {
        action();
    }
}

void BasePopup::HideAction() {
    gameObject().SetActive(false);
}

void BasePopup::SetInteractable(bool value) {
    if (auto* group = gameObject().GetComponent<engine::CanvasGroup>()) {
        group->interactable = value;
    }
}

} // namespace game
