#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class Transform;
} // namespace engine

namespace kit {

enum class ButtonMode { Button = 0, RadioButton = 1, Toggle = 2 };
enum class ButtonHighlightMode { ActiveObject = 0, ScaleObject = 1 };

// The button of every screen, on an object that also carries the engine's Button (added when
// missing). A plain button raises OnClicked; a toggle flips IsChecked; a radio button checks
// itself and unchecks the other enabled radio buttons of its named group. The pressed or checked
// look either swaps the children named "active" and "inactive" or scales the button while it is
// pressed. Plain and toggle clicks play the UI tap sound.
class KitButton : public engine::Component {
public:
    ButtonHighlightMode highlightMode = ButtonHighlightMode::ActiveObject;
    ButtonMode buttonMode = ButtonMode::Button;
    std::string group;
    engine::Vec2 scaleTarget{1.25f, 1.25f};
    float scaleDuration = 0.15f;

    engine::Event<KitButton, bool> OnChecked;
    engine::Event<KitButton> OnClicked;
    bool IsChecked = false;

    engine::Transform* activeContainer = nullptr;
    engine::Transform* inactiveContainer = nullptr;
    bool pressing = false;
    engine::Vec2 originScale{1, 1};

    // Every enabled KitButton, in the order they were enabled.
    static const std::vector<KitButton*>& MemoryButtons();
    // What plays the UI tap sound; installed by the game's sound registry.
    static void SetTapSound(std::function<void()> play);

    ~KitButton() override;

    void SetToggle(bool value, bool ignoreCheckMode = false);
    void SetRadioButton(bool value);
    void ForceSwitchVisual(bool active);
    void SetContainerActive(bool value, bool ignoreCheckMode = false);

    // The engine button under this one (its interactable flag decides whether taps count).
    engine::Button* button() const { return uiButton; }
    bool IsInteractable() const;
    // Acts as a tap released over the button would: press, release and click.
    bool Tap();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

private:
    void PointerDown();
    void PointerUp();
    void ScaleStep(bool press);
    void Click();
    void ClickRadio();

    engine::Button* uiButton = nullptr;
    engine::Connection downConnection, upConnection, clickConnection;
    engine::Tween scaleTween;
};

} // namespace kit
