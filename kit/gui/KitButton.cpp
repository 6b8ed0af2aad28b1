/*
 * Turns the engine button's press, release and click events into button, toggle or radio
 * behaviour. Awake finds the look containers and subscribes; from then on press and release drive
 * the pressed look, while the click changes state and raises events. Enabled buttons sit in one
 * static list, which a radio click searches for the rest of its group. Setting a state from code
 * changes the look without raising events or playing a sound.
 */
#include "kit/gui/KitButton.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTween.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace kit {
namespace {

std::vector<KitButton*>& Memory() {
    static std::vector<KitButton*> buttons;
    return buttons;
}

std::function<void()>& TapSound() {
    static std::function<void()> play;
    return play;
}

void PlayTapSound() {
    if (TapSound()) {
        TapSound()();
    }
}

// Searches direct children and returns the first match, or null; SetContainerActive skips a
// container that is null.
engine::Transform* ChildNamed(engine::Transform& parent, const char* name) {
    for (int i = 0; i < parent.childCount(); ++i) {
        if (parent.GetChild(i)->gameObject().name() == name) {
            return parent.GetChild(i);
        }
    }
    return nullptr;
}

} // namespace

const std::vector<KitButton*>& KitButton::MemoryButtons() {
    return Memory();
}

void KitButton::SetTapSound(std::function<void()> play) {
    TapSound() = std::move(play);
}

KitButton::~KitButton() {
    // Erasing an absent pointer does nothing, so this is harmless after OnDisable and keeps a
    // destroyed button out of the list.
    std::erase(Memory(), this);
}

void KitButton::Awake() {
    activeContainer = ChildNamed(transform(), "active");
    inactiveContainer = ChildNamed(transform(), "inactive");
    SetContainerActive(false);
    uiButton = gameObject().GetComponent<engine::Button>();
    if (!uiButton) {
        uiButton = &gameObject().AddComponent<engine::Button>();
    }
    downConnection = uiButton->pointerDown.Subscribe([this](auto&) { PointerDown(); });
    upConnection = uiButton->pointerUp.Subscribe([this](auto&) { PointerUp(); });
    clickConnection = uiButton->clicked.Subscribe([this] { Click(); });
}

void KitButton::Start() {
    engine::Vec3 s = transform().localScale();
    // A release scales back to this size, so a scale set on the object before Start is kept; until
    // then it is 1, 1.
    originScale = {s.x, s.y};
}

void KitButton::OnEnable() {
    // A second entry would make MemoryButtons report the button twice.
    if (std::find(Memory().begin(), Memory().end(), this) == Memory().end()) {
        Memory().push_back(this);
    }
}

void KitButton::OnDisable() {
    std::erase(Memory(), this);
}

void KitButton::SetContainerActive(bool value, bool ignoreCheckMode) {
    // In ScaleObject mode the containers stay as they are unless the caller passes
    // ignoreCheckMode, as ForceSwitchVisual does.
    if (highlightMode == ButtonHighlightMode::ScaleObject && !ignoreCheckMode) {
        return;
    }
    if (activeContainer) {
        activeContainer->gameObject().SetActive(value);
    }
    if (inactiveContainer) {
        inactiveContainer->gameObject().SetActive(!value);
    }
}

void KitButton::SetToggle(bool value, bool ignoreCheckMode) {
    if (buttonMode != ButtonMode::Toggle) {
        return;
    }
    IsChecked = value;
    SetContainerActive(value, ignoreCheckMode);
}

void KitButton::SetRadioButton(bool value) {
    if (buttonMode != ButtonMode::RadioButton) {
        return;
    }
    IsChecked = value;
    SetContainerActive(value);
}

// Changes the look alone: IsChecked keeps its value, so the next checked-state change may switch
// the containers back.
void KitButton::ForceSwitchVisual(bool active) {
    SetContainerActive(active, true);
}

bool KitButton::IsInteractable() const {
    return uiButton && isActiveAndEnabled() && uiButton->IsInteractable();
}

bool KitButton::Tap() {
    if (!IsInteractable()) {
        return false;
    }
    // These run the press and release looks directly, without the engine button's pointer events;
    // the result comes from its Click.
    PointerDown();
    PointerUp();
    return uiButton->Click();
}

void KitButton::PointerDown() {
    // ScaleStep compares against the old value of pressing, so it has to run before the flag
    // changes; the other way round it would return without scaling.
    ScaleStep(true);
    pressing = true;
    if (buttonMode == ButtonMode::Button) {
        SetContainerActive(true);
    }
}

void KitButton::PointerUp() {
    ScaleStep(false);
    pressing = false;
    if (buttonMode == ButtonMode::Button) {
        SetContainerActive(false);
    }
}

void KitButton::ScaleStep(bool press) {
    if (highlightMode != ButtonHighlightMode::ScaleObject || press == pressing) {
        return;
    }
    engine::Vec2 to = press ? scaleTarget : originScale;
    // Ends a scale still under way, so a quick release does not leave two tweens pulling at the
    // same transform.
    scaleTween.Kill();
    scaleTween = engine::TransformTween::Scale(transform(), {to.x, to.y, 0}, scaleDuration);
}

void KitButton::Click() {
    if (!enabled()) {
        return;
    }
    switch (buttonMode) {
    case ButtonMode::Toggle:
        IsChecked = !IsChecked;
        SetContainerActive(IsChecked);
        OnChecked.Raise(IsChecked);
        PlayTapSound();
        break;
    case ButtonMode::RadioButton:
        ClickRadio();
        break;
    case ButtonMode::Button:
        OnClicked.Raise();
        PlayTapSound();
        break;
    }
}

void KitButton::ClickRadio() {
    // A click on a radio button that is already checked keeps it checked and raises OnChecked
    // again.
    IsChecked = true;
    SetContainerActive(true);
    OnChecked.Raise(true);
    if (group.empty()) {
        return;
    }
    // Handlers of OnChecked may enable, disable or destroy buttons and so change the shared list.
    // The group is therefore gathered first, and the tracked references are tested again before
    // use.
    std::vector<engine::Ref<KitButton>> others;
    for (KitButton* b : Memory()) {
        if (b != this && b->buttonMode == ButtonMode::RadioButton && b->group == group) {
            others.emplace_back(b);
        }
    }
    for (auto& other : others) {
        if (other) {
            other->IsChecked = false;
            other->SetContainerActive(false);
            other->OnChecked.Raise(false);
        }
    }
}

} // namespace kit
