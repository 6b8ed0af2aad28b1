#include "game/popups/SettingPopup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenTo.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/AppInfo.h"
#include "game/popups/DeleteConfirmPopup.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/TapButton.h"
#include "game/popups/ToggleLook.h"
#include "game/popups/UiParts.h"
#include "kit/data/KitSetting.h"

namespace game {
namespace {

TapButton& MakeToggle(engine::Transform& parent, const std::string& name, const std::string& art,
                      float x, const std::string& label) {
    TapButton& button = MakeButton(parent, name, "Sprites/UI/" + art + "_on", {170, 170}, {x, 150});
    auto& look = button.gameObject().AddComponent<ToggleLook>();
    look.onSprite = ui::LoadSprite("Sprites/UI/" + art + "_on");
    look.offSprite = ui::LoadSprite("Sprites/UI/" + art + "_off");
    auto& caption =
        ui::MakeRect("Caption", button.transform(), {0.5f, 0}, {0.5f, 0}, {240, 50}, {0, -35});
    ui::AddText(caption, label, 34, {0.45f, 0.25f, 0.12f, 1});
    return button;
}

ToggleLook* LookOf(TapButton* button) {
    return button ? button->gameObject().GetComponent<ToggleLook>() : nullptr;
}

} // namespace

SettingPopup& SettingPopup::Create(engine::Transform& canvas) {
    PopupFrame frame = PopupFrame::Make("SettingPopup", canvas, {840, 900}, "Settings");
    auto& popup = frame.root->AddComponent<SettingPopup>();
    frame.Bind(popup);
    engine::Transform& panel = frame.container->transform();
    popup.btn_close =
        &MakeButton(panel, "btn_close", "Sprites/UI/btn_close", {120, 120}, {360, 390});
    popup.btn_music = &MakeToggle(panel, "btn_music", "toggle_music", -240, "Music");
    popup.btn_sound = &MakeToggle(panel, "btn_sound", "toggle_sound", 0, "Sound");
    popup.btn_haptic = &MakeToggle(panel, "btn_haptic", "toggle_vibration", 240, "Vibration");
    popup.btn_consent = &MakeButton(panel, "btn_consent", "Sprites/UI/button_blue", {560, 110},
                                    {0, -90}, "Privacy choices", 40);
    popup.btn_trash = &MakeButton(panel, "btn_trash", "Sprites/UI/button", {560, 110}, {0, -230},
                                  "Delete all data", 40);
    auto& version = ui::MakeRect("txt_version", panel, {0.5f, 0}, {0.5f, 0}, {600, 50}, {0, 70});
    popup.txt_version = &ui::AddText(version, "", 30, {0.45f, 0.25f, 0.12f, 0.8f}, false);
    popup.confirmPopup = &DeleteConfirmPopup::Create(canvas);
    return popup;
}

std::string SettingPopup::VersionText(const std::string& name, int code) {
    return name + "_" + std::to_string(code);
}

void SettingPopup::OnCreate() {
    BasePopup::OnCreate();
    if (btn_close) {
        closeConnection = btn_close->onClick.Subscribe([this] { Hide(); });
    }
    // A tap flips the stored setting, so quick taps alternate even while the look catches up.
    auto wire = [](TapButton* button, engine::Connection& connection, auto change) {
        if (button) {
            connection = button->onClick.Subscribe(change);
        }
    };
    wire(btn_sound.Get(), soundConnection,
         [this] { ChangeSound(!kit::KitSetting::CanPlaySound()); });
    wire(btn_music.Get(), musicConnection,
         [this] { ChangeMusic(!kit::KitSetting::CanPlayMusic()); });
    wire(btn_haptic.Get(), hapticConnection,
         [this] { ChangeVibration(!kit::KitSetting::CanVibrate()); });
    if (btn_trash) {
        trashConnection = btn_trash->onClick.Subscribe([this] {
            if (confirmPopup) {
                confirmPopup->Show();
            }
        });
    }
    if (btn_consent) {
        btn_consent->gameObject().SetActive(static_cast<bool>(openConsentForm));
        consentConnection = btn_consent->onClick.Subscribe([] {
            if (openConsentForm) {
                openConsentForm();
            }
        });
    }
}

void SettingPopup::Start() {
    if (auto* look = LookOf(btn_sound.Get())) {
        look->SetToggle(kit::KitSetting::CanPlaySound());
    }
    if (auto* look = LookOf(btn_music.Get())) {
        look->SetToggle(kit::KitSetting::CanPlayMusic());
    }
    if (auto* look = LookOf(btn_haptic.Get())) {
        look->SetToggle(kit::KitSetting::CanVibrate());
    }
    if (txt_version) {
        txt_version->text = VersionText(AppInfo::versionName, AppInfo::versionCode);
    }
}

void SettingPopup::ChangeSound(bool value) {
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

// The button swells and settles; its look turns to the new state at the swell's top.
void SettingPopup::Bounce(TapButton& button, bool value) {
    engine::Transform& t = button.transform();
    engine::KillTweensOf(t);
    t.SetLocalScale({1, 1, 1});
    auto sequence = engine::Sequence::Create();
    sequence.Append(engine::TransformTween::Scale(t, BOUNCE_SCALE, BOUNCE_TIME)
                        .SetEase(engine::Ease::OutCubic));
    sequence.Append(
        engine::TransformTween::Scale(t, 1.0f, BOUNCE_TIME).SetEase(engine::Ease::InCubic));
    sequence.SetTarget(t);
    engine::Ref<TapButton> ref(&button);
    engine::DelayedCall(BOUNCE_TIME, [ref, value] {
        if (ToggleLook* look = LookOf(ref.Get())) {
            look->SetToggle(value);
        }
    }).SetTarget(t);
}

} // namespace game
