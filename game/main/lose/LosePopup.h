#pragma once

#include "engine/core/Tracked.h"
#include "game/main/lose/LosePopupBase.h"

namespace game {

class GameController;
class GameControllerUI;

// The out-of-hearts popup, in any level: a rewarded advert gives five hearts and play goes on
// where it stopped (a legendary level keeps the seconds it had left); try again restarts the
// level. Layout "UI/LosePopup".
class LosePopup : public LosePopupBase {
public:
    static constexpr const char* LAYOUT = "UI/LosePopup";
    static constexpr const char* AD_SOURCE = "lose_heart";

    // The level play; when not set, GameController::Instance().
    engine::Ref<GameController> _gameController;
    engine::Ref<GameControllerUI> _gameControllerUI;
    bool isLegendMode = false;

    static LosePopup* Create(engine::Transform* parent = nullptr);
    void Show(int lostLevel, bool legendMode);
    using LosePopupBase::Show;

protected:
    const char* AdSource() const override { return AD_SOURCE; }
    void Revive() override;
};

} // namespace game
