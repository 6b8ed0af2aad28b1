#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"

namespace engine {
class Scene;
class Text;
} // namespace engine

namespace game {

class SettingPopup;
class TapButton;

// The lobby for now: the lobby picture, the player's level, a Play button that opens the level
// and a settings button. The full lobby replaces it.
class LobbyScene : public engine::Component {
public:
    static void Build(engine::Scene& scene);

    engine::Ref<engine::Text> txt_level;
    engine::Ref<TapButton> btn_play;
    engine::Ref<TapButton> btn_setting;
    engine::Ref<SettingPopup> settingPopup;

    void Play();

protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Connection playConnection, settingConnection;
};

} // namespace game
