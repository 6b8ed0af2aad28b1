#pragma once

#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/lobby/missions/DailyItemData.h"
#include "game/popups/BasePopup.h"

#include <functional>
#include <vector>

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine

namespace kit {
class KitButton;
} // namespace kit

namespace game {

class DailyItemView;

// The daily missions: seven tasks with their progress and claim buttons, the hint stock and
// pieces, the claimed-tasks bar and the countdown to the daily reset. Claims go through the
// lobby's claim popup. Layout "UI/DailyPopup", rows "UI/DailyItemView".
class DailyPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "UI/DailyPopup";
    // Canvas units from one row's top to the next.
    static constexpr float ROW_HEIGHT = 150;

    engine::Ref<kit::KitButton> btn_close;
    engine::Ref<engine::GameObject> scrollRect; // the rows are made under it
    engine::Ref<engine::Text> txt_hint, txt_piece, txt_bigProgress, txtResetTime;
    engine::Ref<engine::Image> img_bigFill;
    std::vector<engine::Ref<DailyItemView>> itemViews;
    engine::Event<DailyPopup> OnClosed;

    static DailyPopup* Create(engine::Transform* parent = nullptr);
    // The task table, new objects on every call.
    static std::vector<DailyItemData> Config();
    const std::vector<DailyItemData>& AllConfig() const { return allConfig; }

    void Show() override;
    void Hide(std::function<void()> onFinish = {}) override;
    void Refresh();
    void UpdateItemView();
    void OnClaimed(const DailyItemData& task);

protected:
    void OnCreate() override;
    void Start() override;
    void OnEnable() override;

private:
    void CreateRows();
    void CheckClaimBigQuest();
    engine::Routine ResetCountdown();

    std::vector<DailyItemData> allConfig;
    std::vector<engine::Connection> connections;
    engine::RoutineHandle countdown;
    bool rowsMade = false;
};

} // namespace game
