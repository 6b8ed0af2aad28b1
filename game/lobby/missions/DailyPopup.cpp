/*
 * Shows the daily missions and carries a claim from a row to the saved data. Start makes the row
 * views once, and Refresh refills them in the current order, so a view is not tied to one task. On
 * a claim, the rules pay the reward, the data is saved, the claim popup presents it, and a check
 * for the big reward follows. The tasks themselves stay in table order in allConfig, which Refresh
 * and that check both use.
 */
#include "game/lobby/missions/DailyPopup.h"

#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/lobby/claim/ClaimFlows.h"
#include "game/lobby/claim/ClaimItemPopup.h"
#include "game/lobby/missions/DailyItemView.h"
#include "game/lobby/missions/DailyMissionRules.h"
#include "kit/gui/KitButton.h"
#include "kit/utils/TimeUtils.h"
#include "kit/utils/WaitInvoke.h"
#include "sdk/SDKManager.h"

namespace game {

DailyPopup* DailyPopup::Create(engine::Transform* parent) {
    return BasePopup::Create<DailyPopup>(LAYOUT, parent);
}

std::vector<DailyItemData> DailyPopup::Config() {
    return DailyMissionRules::Config();
}

void DailyPopup::OnCreate() {
    BasePopup::OnCreate();
    engine::LayoutBinder bind(gameObject());
    bind.Bind(btn_close, "btn_close");
    scrollRect = bind.Object("content");
    bind.Bind(txt_hint, "txt_hint");
    bind.Bind(txt_piece, "txt_piece");
    bind.Bind(txt_bigProgress, "txt_bigProgress");
    bind.Bind(txtResetTime, "txtResetTime");
    bind.Bind(img_bigFill, "img_bigFill");
    if (btn_close) {
        // The callback captures this popup, so its connection is kept in a member alongside it.
        connections.push_back(btn_close->OnClicked.Subscribe([this] { Hide(); }));
    }
}

void DailyPopup::Start() {
    // The rows and tasks must exist first: Refresh returns at once while allConfig is empty.
    CreateRows();
    Refresh();
}

void DailyPopup::CreateRows() {
    if (rowsMade) {
        return;
    }
    rowsMade = true;
    allConfig = Config();
    for (std::size_t i = 0; i < allConfig.size(); ++i) {
        engine::GameObject* row = engine::Layout::Instantiate(
            DailyItemView::LAYOUT, scrollRect ? &scrollRect->transform() : nullptr);
        DailyItemView* view = row ? row->GetComponent<DailyItemView>() : nullptr;
        // A row that could not be made still takes its slot as null, so indexes into itemViews
        // keep matching row positions; Refresh skips such slots.
        itemViews.emplace_back(view);
        if (!view) {
            continue;
        }
        // The number belongs to the view, not the task: after sorting, row_0 may show task 4.
        row->SetName("row_" + std::to_string(i));
        connections.push_back(
            view->OnClaimed.Subscribe([this](const DailyItemData& task) { OnClaimed(task); }));
    }
}

void DailyPopup::OnEnable() {
    BasePopup::OnEnable();
    UpdateItemView();
    // The old routine is stopped first, so that enabling the popup again does not leave two of
    // them writing the same text.
    countdown.Stop();
    countdown = engine::StartRoutine(*this, ResetCountdown());
}

void DailyPopup::Show() {
    BasePopup::Show();
    // Refills the rows once the opening time has passed, which picks up counters that changed
    // while the popup was closed.
    kit::WaitInvoke(*this, OpenDuration(), [this] { Refresh(); });
}

void DailyPopup::Hide(std::function<void()> onFinish) {
    BasePopup::Hide([this, onFinish] {
        // The callback may be empty, as when the close button calls Hide without one. It runs
        // before OnClosed is raised.
        if (onFinish) {
            onFinish();
        }
        OnClosed.Raise();
    });
}

void DailyPopup::Refresh() {
    GameData* data = GameData::Instance();
    // Past this test there is at least one task, so the division by total below never divides by
    // zero.
    if (!data || allConfig.empty()) {
        return;
    }
    DailyMissionRules::Refresh(allConfig, *data);
    std::vector<int> order = DailyMissionRules::RowOrder(allConfig);
    for (std::size_t row = 0; row < order.size() && row < itemViews.size(); ++row) {
        if (itemViews[row]) {
            itemViews[row]->Show(allConfig[order[row]]);
            // Rows stack down from the top of the list in the order they show.
            if (auto* rect = itemViews[row]->gameObject().GetComponent<engine::RectTransform>()) {
                // Row 0 sits at 0 and row 2 at -300.
                rect->anchoredPosition = {0, -ROW_HEIGHT * static_cast<float>(row)};
            }
        }
    }
    int claimed = DailyMissionRules::ClaimedCount(allConfig);
    int total = static_cast<int>(allConfig.size());
    if (img_bigFill) {
        img_bigFill->fillAmount = static_cast<float>(claimed) / static_cast<float>(total);
    }
    if (txt_bigProgress) {
        txt_bigProgress->text = std::to_string(claimed) + "/" + std::to_string(total);
    }
}

void DailyPopup::UpdateItemView() {
    // Refresh leaves the hint and piece texts alone; they are redrawn here, on enabling and from
    // the callbacks given to the claim flows.
    ClaimFlows::ShowStock(txt_hint.Get(), txt_piece.Get());
}

void DailyPopup::OnClaimed(const DailyItemData& task) {
    GameData* data = GameData::Instance();
    if (!data) {
        return;
    }
    DailyMissionRules::Claim claim = DailyMissionRules::ClaimTask(task, *data);
    if (claim.kind == DailyMissionRules::RewardKind::None) {
        return; // not ready, or already paid: a second tap pays nothing
    }
    // The claim is kept at once, so closing the window now cannot lose or repeat it.
    GameData::Save();
    ClaimItemPopup* popup = ClaimItemPopup::Instance();
    if (popup) {
        // ClaimTask has already paid the reward into the data, so these branches must not add it
        // again.
        switch (claim.kind) {
        case DailyMissionRules::RewardKind::PieceHint:
            ClaimFlows::ShowPieces(*this, claim.amount, [this] { UpdateItemView(); });
            break;
        case DailyMissionRules::RewardKind::Hint:
            ClaimFlows::ShowHints(*this, claim.amount, [this] { UpdateItemView(); });
            break;
        case DailyMissionRules::RewardKind::BoosterTime:
            popup->SetEnableButtonClaim(true);
            popup->ShowTimeUp(claim.amount);
            break;
        case DailyMissionRules::RewardKind::None:
            break;
        }
        // The big reward is shown in this same popup, so its check is handed over as a close
        // callback. Without a popup it runs straight away.
        popup->ListenCloseInSession([this] { CheckClaimBigQuest(); });
    } else {
        DailyMissionRules::ConvertPieces(*data);
        CheckClaimBigQuest();
    }
    Refresh();
    CueSoundAfter("ClaimMissionReward", 0);
    sdk::SDKManager::AddTrackingEvent("claim_reward_task_" + std::to_string(task.id + 1));
}

void DailyPopup::CheckClaimBigQuest() {
    GameData* data = GameData::Instance();
    // This runs after single claims too; ClaimBigReward returns false until the last task is
    // claimed, so the earlier calls end here.
    if (!data || !DailyMissionRules::ClaimBigReward(allConfig, *data)) {
        return;
    }
    GameData::Save();
    if (ClaimItemPopup* popup = ClaimItemPopup::Instance()) {
        popup->SetEnableButtonClaim(true);
        popup->ShowSpin(1);
    }
    sdk::SDKManager::AddTrackingEvent("claim_reward_daily");
}

engine::Routine DailyPopup::ResetCountdown() {
    // The clock is read once and then counted down by one per wait. OnEnable starts the routine
    // again, which takes a fresh reading and drops any drift.
    std::int64_t s = kit::TimeUtils::GetSecondsUntilNextDay();
    while (s > 0) {
        if (txtResetTime) {
            txtResetTime->text =
                "Daily mission reset: " + kit::TimeUtils::FormatSecondAsTimeHM(s) + " left";
        }
        co_await engine::WaitSeconds(1);
        --s;
    }
}

} // namespace game
