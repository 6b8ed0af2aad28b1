/*
 * Connects the settings screen's buttons to the stored switches, the deletion prompt and the
 * consent form. OnCreate finds the controls and subscribes the handlers, and Start later sets the
 * switches to the stored values and fills in the version. A change on a switch goes to KitSetting
 * first and then to Bounce, which animates the button and sets its state again. Controls that a
 * layout lacks stay null and are skipped during this setup.
 */
#include "game/popups/SettingPopup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTo.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"
#include "game/AppInfo.h"
#include "game/popups/DeleteConfirmPopup.h"
#include "kit/data/KitSetting.h"
#include "kit/gui/KitButton.h"

namespace game {

SettingPopup* SettingPopup::Create(engine::Transform* parent) {
    SettingPopup* popup = BasePopup::Create<SettingPopup>(LAYOUT, parent);
    // The prompt goes under the same parent, not inside this popup, and is made only when the
    // popup itself exists.
    if (popup) {
        popup->confirmPopup = DeleteConfirmPopup::Create(parent);
    }
    return popup;
}

std::string SettingPopup::VersionText(const std::string& name, int code) {
    return name + "_" + std::to_string(code);
}

void SettingPopup::OnCreate() {
    BasePopup::OnCreate();
    engine::LayoutBinder bind(gameObject());
    // Only the first pair spells out its type; the others take theirs from it. Bind's result is
    // ignored because each reference is tested below.
    for (auto [ref, name] : {std::pair{&btn_close, "btn_close"},
                             {&btn_sound, "btn_sound"},
                             {&btn_music, "btn_music"},
                             {&btn_haptic, "btn_haptic"},
                             {&btn_trash, "btn_trash"},
                             {&btn_consent, "btn_consent"}}) {
        bind.Bind(*ref, name);
    }
    bind.Bind(txt_version, "txt_version");
    if (btn_close) {
        closeConnection = btn_close->OnClicked.Subscribe([this] { Hide(); });
    }
    if (btn_sound) {
        soundConnection = btn_sound->OnChecked.Subscribe([this](bool v) { ChangeSound(v); });
    }
    if (btn_music) {
        musicConnection = btn_music->OnChecked.Subscribe([this](bool v) { ChangeMusic(v); });
    }
    if (btn_haptic) {
        hapticConnection = btn_haptic->OnChecked.Subscribe([this](bool v) { ChangeVibration(v); });
    }
    if (btn_trash) {
        trashConnection = btn_trash->OnClicked.Subscribe([this] {
            if (confirmPopup) {
                confirmPopup->Show();
            }
        });
    }
    if (btn_consent) {
        // Decided once, here: the form's callback must be installed before the popup is created
        // for the link to show. The handler tests it again at the tap.
        btn_consent->gameObject().SetActive(static_cast<bool>(openConsentForm));
        consentConnection = btn_consent->OnClicked.Subscribe([] {
            if (openConsentForm) {
                openConsentForm();
            }
        });
    }
}

void SettingPopup::Start() {
    for (auto [button, on] : {std::pair{btn_sound.Get(), kit::KitSetting::CanPlaySound()},
                              {btn_music.Get(), kit::KitSetting::CanPlayMusic()},
                              {btn_haptic.Get(), kit::KitSetting::CanVibrate()}}) {
        if (button) {
            button->SetToggle(on, true);
        }
    }
    if (txt_version) {
        txt_version->text = VersionText(AppInfo::versionName, AppInfo::versionCode);
    }
}

void SettingPopup::ChangeSound(bool value) {
    // Stored before the animation, so the switch takes effect at once. The next line dereferences
    // the button, so callers need a layout that has it.
    kit::KitSetting::SetCanPlaySound(value);
    Bounce(*btn_sound, value);
}

void SettingPopup::ChangeMusic(bool value) {
    kit::KitSetting::SetCanPlayMusic(value);
    Bounce(*btn_music, value);
}

void SettingPopup::ChangeVibration(bool value) {
    kit::KitSetting::SetCanVibrate(value);
    Bounce(*btn_haptic, value);
}

// The button swells and settles; its state and look are set again at the swell's top.
void SettingPopup::Bounce(kit::KitButton& button, bool value) {
    engine::Transform& t = button.transform();
    // A quick second tap may land mid-swell. This stops the running tweens, including the delayed
    // call below, which shares the target and would otherwise set the older value; the scale then
    // restarts from 1.
    engine::KillTweensOf(t);
    t.SetLocalScale({1, 1, 1});
    auto sequence = engine::Sequence::Create();
    // The scale goes from 1 to 1.125 in 0.075 s and back in another 0.075 s, 0.15 s in all.
    sequence.Append(engine::TransformTween::Scale(t, BOUNCE_SCALE, BOUNCE_TIME)
                        .SetEase(engine::Ease::OutCubic));
    sequence.Append(
        engine::TransformTween::Scale(t, 1.0f, BOUNCE_TIME).SetEase(engine::Ease::InCubic));
    sequence.SetTarget(t);
    // A tracked reference, since the button may be destroyed before the delayed call fires.
    engine::Ref<kit::KitButton> ref(&button);
    engine::DelayedCall(BOUNCE_TIME, [ref, value] {
        if (ref) {
            ref->SetToggle(value, true);
        }
    }).SetTarget(t);
}

} // namespace game
