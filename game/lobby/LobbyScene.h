#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"

#include <vector>

namespace engine {
class Scene;
class Text;
} // namespace engine

namespace kit {
class KitButton;
} // namespace kit

namespace game {

class ClaimItemPopup;
class ClaimRewardPopup;
class DailyPopup;
class SpinPopup;
class RatePopup;
class SettingPopup;

// The lobby for now (layout "UI/LobbyScene"): the lobby picture, the player's level, a Play
// button that opens the level and a settings button. Keys show the reward and rating popups
// the full lobby will show at its moments: R the rating prompt, C a hint reward whose icon flies
// to Play, P a completed cat. The full lobby replaces it.
class LobbyScene : public engine::Component {
public:
    static constexpr const char* LAYOUT = "UI/LobbyScene";

    static void Build(engine::Scene& scene);

    engine::Ref<engine::Text> txt_level;
    engine::Ref<kit::KitButton> btn_play;
    engine::Ref<kit::KitButton> btn_setting;
    engine::Ref<kit::KitButton> btn_spin;
    engine::Ref<kit::KitButton> btn_daily;
    engine::Ref<SpinPopup> spinPopup;
    engine::Ref<DailyPopup> dailyPopup;
    engine::Ref<SettingPopup> settingPopup;
    engine::Ref<RatePopup> ratePopup;
    engine::Ref<ClaimItemPopup> claimItemPopup;
    engine::Ref<ClaimRewardPopup> claimRewardPopup;

    void Play();
    void OnKey(char key);

protected:
    void Awake() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    std::vector<engine::Connection> connections;
};

} // namespace game
