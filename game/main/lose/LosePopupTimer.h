#pragma once

#include "engine/core/Tracked.h"
#include "game/main/lose/LosePopupBase.h"

namespace engine {
class Text;
} // namespace engine

namespace game {

class GameControllerUI;

// The out-of-time popup of a legendary level: a rewarded advert sets the countdown to exactly
// 30 seconds (whatever was left) and play goes on with the hearts it had; try again restarts
// the level. Layout "UI/LosePopupTimer".
class LosePopupTimer : public LosePopupBase {
public:
    static constexpr const char* LAYOUT = "UI/LosePopupTimer";
    static constexpr const char* AD_SOURCE = "lose_timer";

    engine::Ref<GameControllerUI> _gameControllerUi;
    engine::Ref<engine::Text> txt_boostTime;
    // A scene setting; no behaviour depends on it.
    bool canUseBooster = false;

    static LosePopupTimer* Create(engine::Transform* parent = nullptr);
    void Show(int lostLevel);
    using LosePopupBase::Show;
    void Watch() override;

protected:
    void OnCreate() override;
    const char* AdSource() const override { return AD_SOURCE; }
    void Revive() override;
};

} // namespace game
