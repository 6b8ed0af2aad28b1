#include "game/popups/RatePopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/AppInfo.h"
#include "game/data/GameData.h"
#include "game/entry/GameEntry.h"
#include "game/popups/OpenLink.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/TapButton.h"
#include "game/popups/UiParts.h"

namespace game {

RatePopup& RatePopup::Create(engine::Transform& canvas) {
    PopupFrame frame = PopupFrame::Make("RatePopup", canvas, {840, 760}, "Enjoying Cat Seek?");
    frame.title->fontSize = 46;
    auto& popup = frame.root->AddComponent<RatePopup>();
    frame.Bind(popup);
    engine::Transform& panel = frame.container->transform();
    auto& cat = ui::Centered("img_cat", panel, {260, 260}, {0, 120});
    ui::AddImage(cat, "Sprites/Collection/cat_01");
    auto& question = ui::Centered("txt_question", panel, {700, 140}, {0, -90});
    ui::AddText(question, "A rating helps other cat seekers find us!", 38,
                {0.45f, 0.25f, 0.12f, 1});
    popup.btn_no =
        &MakeButton(panel, "btn_no", "Sprites/UI/button_grey", {320, 125}, {-175, -260}, "Later");
    popup.btn_yes =
        &MakeButton(panel, "btn_yes", "Sprites/UI/button_yellow", {320, 125}, {175, -260}, "Rate");
    return popup;
}

void RatePopup::OnCreate() {
    BasePopup::OnCreate();
    if (btn_no) {
        noConnection = btn_no->onClick.Subscribe([this] { Hide(); });
    }
    if (btn_yes) {
        yesConnection = btn_yes->onClick.Subscribe([this] { Rate(); });
    }
}

bool RatePopup::ShowRatePopup() {
    GameData* data = GameData::Instance();
    if (!GameEntry::services.RemoteBool(REMOTE_SWITCH, true) || !data || data->HasRated()) {
        return false;
    }
    Show();
    return true;
}

void RatePopup::Rate() {
    if (skipResumeAds) {
        skipResumeAds();
    }
    if (GameData* data = GameData::Instance()) {
        data->SetRate();
    }
    OpenLink::Open(AppInfo::storePageUrl);
    Hide();
}

} // namespace game
