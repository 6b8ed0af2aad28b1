#include "game/popups/BasePopup.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/ui/CanvasGroup.h"
#include "game/popups/TapButton.h"

#include <map>

namespace game {

BasePopup::~BasePopup() = default;

std::shared_ptr<const engine::AnimationClip> BasePopup::LoadClip(const std::string& path) {
    static std::map<std::string, std::shared_ptr<const engine::AnimationClip>> cache;
    if (auto it = cache.find(path); it != cache.end()) {
        return it->second;
    }
    auto file = engine::Resources::FileOf(path, ".json");
    if (!file) {
        engine::Log::Error("popup: " + file.Error());
        return nullptr;
    }
    auto clip = engine::AnimationClip::LoadFile(file.Value());
    if (!clip) {
        engine::Log::Error("popup: clip " + path + ": " + clip.Error());
        return nullptr;
    }
    cache[path] = clip.Value();
    return clip.Value();
}

void BasePopup::CueSoundAfter(const std::string& cue, double seconds) {
    engine::StartRoutine(*this, [](std::string name, double wait) -> engine::Routine {
        co_await engine::WaitSeconds(wait);
        if (cueSound) {
            cueSound(name);
        }
    }(cue, seconds));
}

void BasePopup::Awake() {
    if (anim) {
        for (const auto& clip : {popupInAnimationClip, popupOutAnimationClip}) {
            if (clip && !anim->GetClip(clip->name)) {
                anim->AddClip(clip);
            }
        }
    }
    OnCreate();
}

void BasePopup::OnCreate() {
    SetUpBackdrop();
}

void BasePopup::SetUpBackdrop() {
    if (!mask) {
        return;
    }
    maskConnection = mask->onClick.Subscribe([this] {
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
        closeRoutine.Stop();
        FinishClose();
    }
    gameObject().SetActive(true);
    SetInteractable(true);
    if (anim && popupInAnimationClip) {
        anim->Play(popupInAnimationClip->name);
    }
}

void BasePopup::Hide(std::function<void()> onFinish) {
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
    if (anim && popupOutAnimationClip) {
        anim->Play(popupOutAnimationClip->name);
    }
    closeRoutine = engine::StartRoutine(*this, Closing(CloseDuration()));
}

engine::Routine BasePopup::Closing(double seconds) {
    co_await engine::WaitSeconds(seconds);
    FinishClose();
}

void BasePopup::FinishClose() {
    closing = false;
    std::vector<std::function<void()>> actions = std::move(pendingFinish);
    pendingFinish.clear();
    HideAction();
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
