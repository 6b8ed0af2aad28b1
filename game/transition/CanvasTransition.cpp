/*
 * Plays a masked change of scenes in timed steps that outlive the scene they began in.
 * PlayTransition moves the icon onto the transition's own layer and starts a routine that shrinks
 * the mask, runs the caller's callback, waits for a scene to load and grows the mask again. A
 * second routine then gives the icon time to leave, hides the mask and calls openingGameplay. The
 * icon has to be assigned before PlayTransition, since Awake does not bind it. A run takes about
 * three seconds plus the loading time.
 */
#include "game/transition/CanvasTransition.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/tween/TransformTween.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/PropertyTween.h"
#include "engine/ui/RectTransform.h"
#include "game/GameScenes.h"
#include "game/GameSound.h"
#include "game/common/CatIconContainer.h"

#include <string>

namespace game {
namespace {

CanvasTransition* current = nullptr;

} // namespace

CanvasTransition::~CanvasTransition() {
    // An older transition destroyed after a newer one awoke must not clear the newer one's
    // registration.
    if (current == this) {
        current = nullptr;
    }
}

CanvasTransition* CanvasTransition::Create() {
    engine::GameObject* root = engine::Layout::Instantiate(LAYOUT);
    CanvasTransition* transition = root ? root->GetComponent<CanvasTransition>() : nullptr;
    if (!transition) {
        engine::Log::Error(std::string("CanvasTransition: layout ") + LAYOUT +
                           " is missing or has no CanvasTransition");
    }
    return transition;
}

CanvasTransition* CanvasTransition::Current() {
    return current;
}

void CanvasTransition::DestroyCurrent() {
    if (current) {
        CanvasTransition* dying = current;
        // Cleared before Destroy, so that Current() stops returning the dying transition at once,
        // even if its destructor runs later.
        current = nullptr;
        engine::GameObject::Destroy(&dying->gameObject());
    }
}

void CanvasTransition::Awake() {
    current = this;
    engine::LayoutBinder bind(gameObject());
    transitionMask = bind.Object("transitionMask");
    otherContainer = bind.Object("otherContainer");
    catMask = bind.Object("catMask");
    midBehindContainer = bind.Object("midBehindContainer");
    midAboveContainer = bind.Object("midAboveContainer");
    // The window starts open, which leaves the closing tween the whole way from 50 down to 1.
    if (catMask) {
        catMask->transform().SetLocalScale({OPEN_SCALE, OPEN_SCALE, 1});
    }
}

void CanvasTransition::PlayTransition(std::function<void()> callback) {
    // The flag is cleared only in IconOut; until then a refused call's callback is dropped, not
    // queued.
    if (playing) {
        return;
    }
    playing = true;
    // Any of the gameplay screen's pictures not decoded yet decode on workers while the window
    // closes (the loading screen has usually started them all).
    GameScenes::PreloadGameplay();
    // The routine runs on this component, so the object must survive the scene load that the
    // callback starts, or the steps after the load would be lost.
    engine::GameObject::DontDestroyOnLoad(gameObject());
    if (transitionMask) {
        transitionMask->SetActive(true);
    }
    CarryIcon();
    engine::StartRoutine(*this, Transition(std::move(callback)));
}

// The icon moves onto the transition's upper layer, keeping its size, and glides to the
// window's centre while the window closes.
void CanvasTransition::CarryIcon() {
    if (!catIconContainer || !midAboveContainer) {
        return;
    }
    auto* rect = catIconContainer->gameObject().GetComponent<engine::RectTransform>();
    // Size and screen position are read before the reparenting, which changes what they are
    // measured against.
    engine::Rect box = rect ? rect->rect() : engine::Rect{};
    engine::Vec2 size{box.width, box.height};
    engine::Vec2 centre = rect ? rect->ScreenPosition() : engine::Vec2{};
    catIconContainer->transform().SetParent(&midAboveContainer->transform(), false);
    if (!rect) {
        return;
    }
    // With both anchors on one point, sizeDelta is the size itself, so the icon keeps its measured
    // size.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->sizeDelta = size;
    auto* layer = midAboveContainer->GetComponent<engine::RectTransform>();
    engine::Vec2 layerCentre = layer ? layer->ScreenPosition() : centre;
    float scale = 1;
    // Converts screen distance to layer units: a layer 1000 units high that covers 500 on screen
    // gives 0.5, so an icon 100 to the right of the layer's centre starts at 200. A layer of zero
    // height keeps the scale at 1.
    if (layer && layer->rect().height > 0) {
        scale = layer->ScreenRect().height / layer->rect().height;
    }
    rect->anchoredPosition = (centre - layerCentre) * (1 / scale);
    engine::PropertyTween::AnchoredMove(*rect, {0, ICON_Y_IN_WINDOW}, CLOSE_TIME).SetTarget(*this);
}

engine::Routine CanvasTransition::Transition(std::function<void()> callback) {
    if (catMask) {
        // The window only starts to hide the screen in the last few scale steps, so the scale
        // runs fast at first and slows onto the icon.
        engine::TransformTween::Scale(catMask->transform(), 1.0f, CLOSE_TIME)
            .SetEase(engine::Ease::OutExpo)
            .SetTarget(*this);
    }
    co_await engine::WaitSeconds(CLOSE_TIME);
    if (otherContainer) {
        otherContainer->SetActive(false);
    }
    bool loaded = false;
    // Subscribed before the callback runs, so a load that finishes inside it is noticed too.
    // Whichever scene loads first ends the wait.
    engine::Connection onLoaded = engine::Engine::Current().Scenes().sceneLoaded.Subscribe(
        [&loaded](engine::Scene&) { loaded = true; });
    if (callback) {
        callback();
    }
    co_await engine::WaitUntil([&loaded] { return loaded; });
    // Ends the subscription, whose handler writes to this routine's local flag.
    onLoaded = {};
    if (catMask) {
        engine::TransformTween::Scale(catMask->transform(), OPEN_SCALE, OPEN_TIME)
            .SetEase(engine::Ease::InExpo)
            .SetTarget(*this);
    }
    co_await engine::WaitSeconds(OPEN_TIME);
    DoCatIconOutAnimation();
}

void CanvasTransition::DoCatIconOutAnimation() {
    if (catIconContainer) {
        catIconContainer->PlayAnimation("Cat_Out");
    }
    GameSound::Instance().ChangePetInLobbySfx();
    engine::StartRoutine(*this, IconOut());
}

engine::Routine CanvasTransition::IconOut() {
    co_await engine::WaitSeconds(ICON_OUT_TIME);
    if (transitionMask) {
        transitionMask->SetActive(false);
    }
    // Cleared before the hook, so code run by it sees IsPlaying() as false and can start another
    // transition.
    playing = false;
    if (openingGameplay) {
        openingGameplay();
    }
}

void CanvasTransition::StopAnimation() {
    if (catIconContainer) {
        catIconContainer->StopAnimation();
    }
}

} // namespace game
