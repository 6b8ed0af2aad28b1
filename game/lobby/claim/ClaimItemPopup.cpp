/*
 * Shows one reward at a time with its amount and closes it on the claim, or first sends the hint
 * icon flying to a spot on the screen. OnCreate records where the hint icon sits at rest, and
 * SetPositionDoMoveObject arms a flight by setting isMoving, the flag that Claim, HideAction and
 * OnEnable branch on. Fly then moves the icon out of its panel and switches the popup off at the
 * end. The flag stays set until the next OnEnable, which puts everything back, so a flight has to
 * be armed after the popup is enabled.
 */
#include "game/lobby/claim/ClaimItemPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTo.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/PropertyTween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/gui/KitButton.h"

namespace game {
namespace {

ClaimItemPopup* instance = nullptr;

// Where a screen point lies in `parent`'s rectangle, measured from its lower-left corner.
engine::Vec2 ScreenToLocal(const engine::RectTransform& parent, engine::Vec3 screen) {
    // The scale is screen pixels per local unit, taken from the width and used for both axes. A
    // parent 540 units wide that covers 1080 pixels from x = 100 gives 2, so screen x = 300
    // becomes 100. A parent without width falls back to 1 to avoid dividing by zero.
    engine::Rect onScreen = parent.ScreenRect();
    engine::Rect local = parent.rect();
    float scale = local.width > 0 ? onScreen.width / local.width : 1;
    return {(screen.x - onScreen.x) / scale, (screen.y - onScreen.y) / scale};
}

} // namespace

ClaimItemPopup::~ClaimItemPopup() {
    // Only the registered popup clears the pointer, since a later OnCreate may already have put
    // another one there.
    if (instance == this) {
        instance = nullptr;
    }
}

ClaimItemPopup* ClaimItemPopup::Instance() {
    // A failed search is not remembered, so the next call looks through the scene again.
    if (!instance) {
        instance = engine::Engine::Current().Scenes().FindFirstObjectOfType<ClaimItemPopup>(true);
    }
    return instance;
}

ClaimItemPopup* ClaimItemPopup::Create(engine::Transform* parent) {
    return BasePopup::Create<ClaimItemPopup>(LAYOUT, parent);
}

void ClaimItemPopup::OnCreate() {
    BasePopup::OnCreate();
    engine::LayoutBinder bind(gameObject());
    for (auto [ref, name] : {std::pair{&hintObject, "hintObject"},
                             {&pieceHintObject, "pieceHintObject"},
                             {&timeUpObject, "timeUpObject"},
                             {&spinObject, "spinObject"}}) {
        *ref = bind.Object(name);
        if (*ref) {
            // Texts of all four displays go into one list, inactive ones included, so ShowOnly can
            // write the amount without knowing which display is up.
            for (auto* text : (*ref)->GetComponentsInChildren<engine::Text>(true)) {
                txts_quantity.emplace_back(text);
            }
        }
    }
    if (bind.Bind(btn_claim, "btn_claim")) {
        claimConnection = btn_claim->OnClicked.Subscribe([this] { Claim(); });
    }
    // The resting place must be read here, before a flight changes the icon's parent, scale and
    // anchors; RestoreHint depends on these values.
    if (hintObject) {
        engine::Transform& hint = hintObject->transform();
        savedIndexHint = hint.GetSiblingIndex();
        if (auto* rect = hintObject->GetComponent<engine::RectTransform>()) {
            savedPositionHint = rect->anchoredPosition;
        }
        savedScaleHint = hint.localScale();
        parentOfObject = hint.parent() ? &hint.parent()->gameObject() : nullptr;
    }
    instance = this;
}

void ClaimItemPopup::OnEnable() {
    // Still set from an earlier flight: Claim hid the panel and Fly took the icon out of it, so
    // both are undone before this showing. The old arrival action is dropped with them.
    if (isMoving) {
        if (engine::Transform* panel = Container()) {
            panel->gameObject().SetActive(true);
        }
        onMoveEndToTarget = nullptr;
        RestoreHint();
    }
    isMoving = false;
}

void ClaimItemPopup::RestoreHint() {
    if (!hintObject || !parentOfObject) {
        return;
    }
    engine::Transform& hint = hintObject->transform();
    // Tweens are stopped before the values are written, or a running one would overwrite them on
    // its next step.
    engine::KillTweensOf(hint);
    hint.SetParent(&parentOfObject->transform(), false);
    hint.SetSiblingIndex(savedIndexHint);
    hint.SetLocalScale(savedScaleHint);
    if (auto* rect = hintObject->GetComponent<engine::RectTransform>()) {
        engine::KillTweensOf(*rect);
        // Fly anchors the icon to the lower-left corner. The anchors go back to the centre along
        // with the saved position, because anchoredPosition is measured from them.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->anchoredPosition = savedPositionHint;
    }
    for (auto& text : txts_quantity) {
        if (text) {
            engine::KillTweensOf(*text);
            // Full white also brings back the alpha that Fly faded to 0.
            text->color = {1, 1, 1, 1};
        }
    }
}

// Switches on the one display that matches and switches off the others; a null display leaves them
// all hidden. An amount of 3 reads "X3".
void ClaimItemPopup::ShowOnly(engine::GameObject* display, int n) {
    for (engine::GameObject* d :
         {hintObject.Get(), pieceHintObject.Get(), timeUpObject.Get(), spinObject.Get()}) {
        if (d) {
            d->SetActive(d == display);
        }
    }
    for (auto& text : txts_quantity) {
        if (text) {
            text->text = "X" + std::to_string(n);
        }
    }
    Show();
}

void ClaimItemPopup::ShowHint(int n) {
    ShowOnly(hintObject.Get(), n);
}
void ClaimItemPopup::ShowPieceHint(int n) {
    ShowOnly(pieceHintObject.Get(), n);
}
void ClaimItemPopup::ShowTimeUp(int n) {
    ShowOnly(timeUpObject.Get(), n);
}
void ClaimItemPopup::ShowSpin(int n) {
    ShowOnly(spinObject.Get(), n);
}

void ClaimItemPopup::Show() {
    // Shown again while the icon is still flying: the flight is cut short and the icon put back.
    if (isMoving && gameObject().activeSelf() && !IsClosing()) {
        // This cancels the delayed calls targeted at the popup; otherwise the one from the old
        // flight would switch the new showing off. OnEnable is called by hand because an object
        // that is already active is not enabled again.
        engine::KillTweensOf(*this);
        OnEnable();
    }
    BasePopup::Show();
    CueSoundAfter("ShowPopupClaimItemSfx", 0.8 * OpenDuration());
}

void ClaimItemPopup::SetEnableButtonClaim(bool value) {
    if (btn_claim) {
        btn_claim->gameObject().SetActive(value);
    }
    // The flag is kept opposite to the button, so the two are never on together.
    EnableClickMasking = !value;
}

void ClaimItemPopup::ListenCloseInSession(std::function<void()> action) {
    // The connection is held only until Hide has raised OnClosed, which ties the action to this
    // showing.
    sessionActions.push_back(OnClosed.Subscribe(std::move(action)));
}

void ClaimItemPopup::SetPositionDoMoveObject(engine::Transform& target,
                                             std::function<void()> action) {
    // The target's screen position is read once, here, so later movement of the target is not
    // followed. A target without a RectTransform leaves the position at (0, 0).
    onMoveEndToTarget = std::move(action);
    isMoving = true;
    auto* rect = target.gameObject().GetComponent<engine::RectTransform>();
    engine::Vec2 screen = rect ? rect->ScreenPosition() : engine::Vec2{};
    targetPosition = {screen.x, screen.y, 0};
}

void ClaimItemPopup::Claim() {
    // Without an armed flight the claim is a plain close.
    if (!isMoving) {
        Hide();
        return;
    }
    if (!hintObject || !hintObject->activeSelf()) {
        return;
    }
    // The panel closes as usual but hides only itself: the popup stays up while the icon flies.
    Hide([this] {
        if (engine::Transform* panel = Container()) {
            panel->gameObject().SetActive(false);
        }
    });
    Fly();
}

void ClaimItemPopup::Fly() {
    auto* hintRect = hintObject->GetComponent<engine::RectTransform>();
    auto* rootRect = gameObject().GetComponent<engine::RectTransform>();
    if (!hintRect || !rootRect) {
        return;
    }
    // Position and scale are read while the icon is still under its old parent; after SetParent
    // they would describe the new one.
    engine::Vec2 from = hintRect->ScreenPosition();
    engine::Vec3 scale = hintObject->transform().lossyScale();
    hintObject->transform().SetParent(&transform(), false);
    hintObject->transform().SetLocalScale(scale);
    // With both anchors in the lower-left corner, anchoredPosition has the same origin as the
    // result of ScreenToLocal.
    hintRect->anchorMin = hintRect->anchorMax = {0, 0};
    hintRect->anchoredPosition = ScreenToLocal(*rootRect, {from.x, from.y, 0});
    for (auto& text : txts_quantity) {
        if (text && text->gameObject().activeInHierarchy()) {
            engine::PropertyTween::Fade(*text, 0, FADE_TIME);
        }
    }
    engine::Vec2 to = ScreenToLocal(*rootRect, targetPosition);
    // The tracked reference lets the delayed call notice that the icon has been destroyed in the
    // meantime.
    engine::Ref<engine::RectTransform> flying(hintRect);
    // The move starts after 0.35 s and takes 1 s. The delay belongs to the popup, so Show can
    // cancel it, while the move and scale tweens belong to the icon and are stopped in
    // RestoreHint.
    engine::DelayedCall(FLY_DELAY, [this, flying, to] {
        if (!flying) {
            return;
        }
        engine::PropertyTween::AnchoredMove(*flying, to, FLY_TIME)
            .SetEase(engine::Ease::InExpo)
            .OnComplete([this] {
                if (onMoveEndToTarget) {
                    onMoveEndToTarget();
                }
            });
        engine::TransformTween::Scale(flying->transform(), FLY_SCALE, FLY_TIME);
    }).SetTarget(*this);
    // Falls at 0.35 + 1.0 = 1.35 s, when the move is due to end. isMoving is left set on purpose
    // for OnEnable to find.
    engine::DelayedCall(FLIGHT_END, [this] { gameObject().SetActive(false); }).SetTarget(*this);
}

void ClaimItemPopup::Hide(std::function<void()> onFinish) {
    // The caller's onFinish runs before the OnClosed subscribers, and the session's connections
    // are released last so that their actions still get the event.
    BasePopup::Hide([this, onFinish = std::move(onFinish)] {
        if (onFinish) {
            onFinish();
        }
        OnClosed.Raise();
        // Actions added while the chain ran belong to no showing and are dropped too.
        sessionActions.clear();
    });
}

void ClaimItemPopup::HideAction() {
    // During a flight the base step is skipped, and the delayed call in Fly switches the popup off
    // instead.
    if (!isMoving) {
        BasePopup::HideAction();
    }
}

} // namespace game
