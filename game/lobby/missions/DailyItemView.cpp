/*
 * Binds one mission row to its layout objects, paints a task into them and reports claims. Show
 * keeps a copy of the task, and the button callback reads that copy, so a claim concerns the task
 * shown last. The row pays nothing itself: whoever listens to OnClaimed does, and calls Show again
 * with the new state.
 */
#include "game/lobby/missions/DailyItemView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"
#include "kit/gui/KitButton.h"

#include <algorithm>

namespace game {
namespace {

void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(shown);
        }
    }
}

} // namespace

void DailyItemView::Awake() {
    engine::LayoutBinder bind(gameObject());
    bind.Bind(btnClaim, "btnClaim");
    bind.Bind(txt_decs, "txt_decs");
    bind.Bind(txt_progress, "txt_progress");
    bind.Bind(img_fill, "img_fill");
    // Bind fills an existing reference, so the list needs its one element first.
    txts_reward.resize(1);
    bind.Bind(txts_reward[0], "txt_reward");
    maskClaimed.emplace_back(bind.Object("maskClaimed"));
    iconsPieceHint.emplace_back(bind.Object("icon_piece"));
    iconsHint.emplace_back(bind.Object("icon_hint"));
    iconsBoosterTime.emplace_back(bind.Object("icon_time"));
    if (btnClaim) {
        // The row reacts only to the ready button being switched off by a tap.
        claimConnection = btnClaim->OnChecked.Subscribe([this](bool on) {
            if (!on && dailyItemData.Ready()) {
                OnClaimed.Raise(dailyItemData);
            }
        });
    }
}

void DailyItemView::Show(const DailyItemData& task) {
    // Stored before the button is touched: if setting the toggle below reports "off" for an
    // unfinished task, the callback already sees a task that is not ready and raises nothing.
    dailyItemData = task;
    if (txt_decs) {
        txt_decs->text = task.name;
    }
    if (txt_progress) {
        txt_progress->text = std::to_string(task.progress) + "/" + std::to_string(task.quantity);
    }
    if (img_fill) {
        // Ratio can pass 1: five wins for a target of three give 1.67, which fills the bar while
        // the text still reads 5/3.
        img_fill->fillAmount = static_cast<float>(std::clamp(task.Ratio(), 0.0, 1.0));
    }
    if (btnClaim) {
        // A claimed row loses its button and gets the claimed mask below instead.
        btnClaim->gameObject().SetActive(!task.claimed);
        if (!task.claimed) {
            bool ready = task.progress >= task.quantity;
            if (btnClaim->button()) {
                btnClaim->button()->interactable = ready;
            }
            btnClaim->SetToggle(ready, true);
        }
    }
    for (const auto& text : txts_reward) {
        if (text) {
            text->text = "x" + std::to_string(task.RewardAmount());
        }
    }
    ShowAll(maskClaimed, task.claimed);
    ShowAll(iconsPieceHint, task.pieceHint > 0);
    ShowAll(iconsHint, task.hint > 0);
    ShowAll(iconsBoosterTime, task.boosterTime > 0);
}

} // namespace game
