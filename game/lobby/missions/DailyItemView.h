#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "game/lobby/missions/DailyItemData.h"

#include <vector>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace kit {
class KitButton;
} // namespace kit

namespace game {

// One row of the daily missions: the task, its progress bar, its reward and the claim button
// (a toggle that is switched on while the reward is ready). Layout "UI/DailyItemView".
class DailyItemView : public engine::Component {
public:
    static constexpr const char* LAYOUT = "UI/DailyItemView";

    engine::Ref<kit::KitButton> btnClaim;
    engine::Ref<engine::Text> txt_decs;
    std::vector<engine::Ref<engine::Text>> txts_reward;
    engine::Ref<engine::Text> txt_progress;
    engine::Ref<engine::Image> img_fill;
    std::vector<engine::Ref<engine::GameObject>> maskClaimed;
    std::vector<engine::Ref<engine::GameObject>> iconsPieceHint, iconsHint, iconsBoosterTime;
    DailyItemData dailyItemData;
    engine::Event<DailyItemView, const DailyItemData&> OnClaimed;

    void Show(const DailyItemData& task);

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Connection claimConnection;
};

} // namespace game
