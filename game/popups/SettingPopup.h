#pragma once

#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "game/popups/BasePopup.h"

#include <functional>
#include <string>

namespace engine {
class Text;
class Transform;
} // namespace engine

namespace kit {
class KitButton;
} // namespace kit

namespace game {

class DeleteConfirmPopup;

// Music, sound and vibration switches that take effect at once, the app's version, the way to
// deleting all data and a link that reopens the advertising-consent form. Layout "UI/SettingPopup".
class SettingPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "UI/SettingPopup";
    static constexpr double BOUNCE_TIME = 0.075;
    static constexpr float BOUNCE_SCALE = 1.125f;
    // Reopens the consent form; installed by the SDK layer. Without it the link is hidden.
    static inline std::function<void()> openConsentForm;

    engine::Ref<DeleteConfirmPopup> confirmPopup;
    engine::Ref<kit::KitButton> btn_close, btn_sound, btn_music, btn_haptic, btn_trash, btn_consent;
    engine::Ref<engine::Text> txt_version;

    // The hidden popup and its deletion prompt, under `parent`.
    static SettingPopup* Create(engine::Transform* parent = nullptr);
    // "1.2.0" and 12 give "1.2.0_12".
    static std::string VersionText(const std::string& name, int code);

    void ChangeSound(bool value);
    void ChangeMusic(bool value);
    void ChangeVibration(bool value);

protected:
    void OnCreate() override;
    void Start() override;

private:
    void Bounce(kit::KitButton& button, bool value);

    engine::Connection closeConnection, soundConnection, musicConnection, hapticConnection,
        trashConnection, consentConnection;
};

} // namespace game
