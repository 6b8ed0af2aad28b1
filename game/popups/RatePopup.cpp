/*
 * Offers a store rating and acts on the answer. ShowRatePopup decides whether the prompt may
 * appear; "yes" goes through Rate, which records the answer and opens the store page, and "no"
 * just hides the prompt.
 */
#include "game/popups/RatePopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutBinder.h"
#include "game/AppInfo.h"
#include "game/data/GameData.h"
#include "game/entry/GameEntry.h"
#include "game/popups/OpenLink.h"
#include "kit/gui/KitButton.h"

namespace game {

RatePopup* RatePopup::Create(engine::Transform* parent) {
    return BasePopup::Create<RatePopup>(LAYOUT, parent);
}

void RatePopup::OnCreate() {
    BasePopup::OnCreate();
    engine::LayoutBinder bind(gameObject());
    if (bind.Bind(btn_no, "btn_no")) {
        noConnection = btn_no->OnClicked.Subscribe([this] { Hide(); });
    }
    if (bind.Bind(btn_yes, "btn_yes")) {
        yesConnection = btn_yes->OnClicked.Subscribe([this] { Rate(); });
    }
}

bool RatePopup::ShowRatePopup() {
    GameData* data = GameData::Instance();
    // Missing game data counts as a refusal, and it is tested before HasRated so that a null is
    // not dereferenced.
    if (!GameEntry::services.RemoteBool(REMOTE_SWITCH, true) || !data || data->HasRated()) {
        return false;
    }
    Show();
    return true;
}

void RatePopup::Rate() {
    // Has to precede opening the link, which is what sends the app to the background.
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
