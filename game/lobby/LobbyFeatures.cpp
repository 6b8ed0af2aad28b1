// The lobby's buttons, unlocks, badges and timed routines.
#include "engine/animation/Animation.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/EventConfig.h"
#include "game/GameConst.h"
#include "game/common/CatIconContainer.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/entry/GameEntry.h"
#include "game/lobby/LobbyControllerUI.h"
#include "game/lobby/claim/ClaimItemPopup.h"
#include "game/lobby/claim/ClaimRewardPopup.h"
#include "game/lobby/claim/IconNotify.h"
#include "game/lobby/missions/DailyMissionRules.h"
#include "game/lobby/missions/DailyPopup.h"
#include "game/lobby/spin/SpinPopup.h"
#include "game/popups/RatePopup.h"
#include "game/popups/SettingPopup.h"
#include "game/popups/TutorialFocus.h"
#include "game/transition/CanvasTransition.h"
#include "kit/gui/KitButton.h"
#include "kit/utils/KitRandom.h"
#include "kit/utils/TimeUtils.h"
#include "kit/utils/WaitInvoke.h"
#include "sdk/SDKManager.h"
#include "sdk/TL_Data.h"
#include "sdk/mediation/MediationManager.h"

#include <algorithm>

namespace game {
namespace {

// An empty reference is skipped, so callers can show or hide widgets that the layout may lack.
template <class T> void SetShown(const engine::Ref<T>& ref, bool value) {
    if (ref) {
        ref->gameObject().SetActive(value);
    }
}

// Overload for references that already hold the object itself. It is chosen over the template for
// a GameObject reference.
void SetShown(const engine::Ref<engine::GameObject>& ref, bool value) {
    if (ref) {
        ref->SetActive(value);
    }
}

// Tests the whole hierarchy, so an object that is active under a hidden parent counts as not
// shown.
template <class T> bool IsShown(const engine::Ref<T>& ref) {
    return ref && ref->gameObject().activeInHierarchy();
}

// How far above the centre of a tutorial's opening its title sits, in canvas units.
constexpr float TITLE_ABOVE_FOCUS = 240;

// The first claim button showing in the daily popup, where the mission tutorial points.
engine::RectTransform* FirstClaimButton(DailyPopup& popup) {
    engine::RectTransform* best = nullptr;
    for (int row = 0; row < DailyMissionRules::TASK_COUNT; ++row) {
        std::string name = "row_" + std::to_string(row) + "/btnClaim";
        engine::GameObject* button = engine::LayoutBinder::Find(popup.gameObject(), name);
        auto* rect = button ? button->GetComponent<engine::RectTransform>() : nullptr;
        // Rows can be laid out in another order than their numbers, so the highest button on
        // screen wins, and the lower row number wins a tie. Null comes back when no claim button
        // is active.
        if (rect && button->activeInHierarchy() &&
            (!best || rect->ScreenPosition().y > best->ScreenPosition().y)) {
            best = rect;
        }
    }
    return best;
}

// Puts the opening of `focus` over `target` on screen.
void PlaceFocus(TutorialFocus& focus, engine::RectTransform& target) {
    engine::GameObject* hole = engine::LayoutBinder::Find(focus.gameObject(), "hole");
    auto* rect = hole ? hole->GetComponent<engine::RectTransform>() : nullptr;
    auto* canvas = focus.gameObject().GetComponentInParent<engine::Canvas>();
    // A scale of zero or less can't be divided by, so the opening stays where the layout put it.
    if (!rect || !canvas || canvas->scaleFactor() <= 0) {
        return;
    }
    engine::Rect area = canvas->rect();
    engine::Vec2 at = target.ScreenPosition();
    float scale = canvas->scaleFactor();
    // Screen pixels become canvas units measured from the canvas centre. On a 1080 by 1920 canvas
    // at scale 0.5, a target at pixel (270, 240) gives (540 - 540, 480 - 960), that is (0, -480),
    // and the title below then goes to y = -240.
    rect->anchoredPosition = {at.x / scale - area.width / 2, at.y / scale - area.height / 2};
    // The title reads just above the opening, across the middle of the screen.
    engine::GameObject* title = engine::LayoutBinder::Find(focus.gameObject(), "title");
    if (auto* titleRect = title ? title->GetComponent<engine::RectTransform>() : nullptr) {
        titleRect->anchoredPosition = {0, rect->anchoredPosition.y + TITLE_ABOVE_FOCUS};
    }
}

} // namespace

// Tutorials count as popups here, so IsFree also holds the lobby buttons back while one is on
// screen.
bool LobbyControllerUI::PopupOpen() const {
    return IsShown(spinPopup) || IsShown(dailyPopup) || IsShown(settingPopup) ||
           IsShown(ratePopup) || IsShown(claimItemPopup) || IsShown(rewardPopup) ||
           IsShown(spinTutorial) || IsShown(missionTutorial);
}

// Brings the spin and daily buttons in line with the saved data. It can be called again at any
// time, and SpinCountdown and Midnight do so when the day turns.
void LobbyControllerUI::CheckSpin() {
    GameData* data = GameData::Instance();
    if (!data) {
        return;
    }
    if (GameData::SpinUnlocked()) {
        SetShown(btn_spin, true);
        SetShown(btn_spinLock, false);
        if (!data->CanSpinFree()) {
            // The running countdown is stopped first, so repeated calls don't leave two routines
            // writing the same label.
            spinCountdown.Stop();
            spinCountdown = engine::StartRoutine(*this, SpinCountdown());
        } else if (txt_spin_remain) {
            txt_spin_remain->text.clear();
        }
        if (btn_spin) {
            btn_spin->ForceSwitchVisual(data->CanSpinFree());
        }
    } else if (!IsShown(spinTutorial)) {
        // While the spin tutorial is up the feature still reads as locked, yet CheckTutorial has
        // already revealed the button. Locking it again would hide what the tutorial points at.
        SetShown(btn_spin, false);
        SetShown(btn_spinLock, true);
    }
    if (GameData::MissionUnlocked()) {
        SetShown(btn_daily, true);
        SetShown(dailyLock, false);
        // The daily popup opens by itself once, then the flag set below keeps later calls from
        // opening it until that flag is cleared.
        if (!data->HasForceShowDailyPopupInDay()) {
            OpenDailyPopup();
            data->SetForceShowDailyPopupInDay();
        }
    } else if (!blockInput && !IsShown(missionTutorial)) {
        // CheckTutorial sets blockInput before its delay and clears it after showing the mission
        // tutorial, so the two tests together cover the whole time in which the revealed button
        // must stay.
        SetShown(btn_daily, false);
        SetShown(dailyLock, true);
    }
}

// Introduces a feature once the level reaches its threshold while the data still has it locked.
// The spin comes first and returns, so both tutorials can't start in one call.
void LobbyControllerUI::CheckTutorial() {
    GameData* data = GameData::Instance();
    if (!data) {
        return;
    }
    // For whole numbers this means the level has reached the unlock level: with an unlock level of
    // 5, level 5 passes and level 4 doesn't.
    if (!GameData::SpinUnlocked() && level > GameConst::UNLOCK_SPIN_LEVEL - 1) {
        SetShown(btn_spin, true);
        SetShown(btn_spinLock, false);
        if (auto* badge = btn_spin ? btn_spin->gameObject().GetComponent<IconNotify>() : nullptr) {
            badge->SetEnableIcon(false);
        }
        if (spinTutorial) {
            if (btn_spin) {
                if (auto* rect = btn_spin->gameObject().GetComponent<engine::RectTransform>()) {
                    PlaceFocus(*spinTutorial, *rect);
                }
            }
            spinTutorial->Show();
        }
        // The stored flag keeps the unlock event from being reported again when the tutorial is
        // shown another time.
        if (!EventConfig::UnlockSpin()) {
            sdk::SDKManager::AddTrackingEvent(EventConfig::UnlockSpinName);
            EventConfig::SetUnlockSpin(true);
        }
        return;
    }
    if (!GameData::MissionUnlocked() && level > GameConst::UNLOCK_DAILY_TASK_LEVEL - 1) {
        data->FirstUnlockDailyMissionFeature();
        SetShown(btn_daily, true);
        SetShown(dailyLock, false);
        // Blocks the lobby buttons and keys until the delayed step has run, as the tutorial isn't
        // up yet to do so.
        blockInput = true;
        OpenDailyPopup();
        // Waits a quarter longer than the opening animation, so the claim buttons have settled
        // before their screen position is read. An opening of 0.4 seconds gives a wait of 0.5.
        double wait = 1.25 * (dailyPopup ? dailyPopup->OpenDuration() : 0);
        kit::WaitInvoke(*this, wait, [this] {
            if (missionTutorial) {
                if (engine::RectTransform* target =
                        dailyPopup ? FirstClaimButton(*dailyPopup) : nullptr) {
                    PlaceFocus(*missionTutorial, *target);
                }
                missionTutorial->Show();
            }
            if (!EventConfig::UnlockDailyTask()) {
                sdk::SDKManager::AddTrackingEvent(EventConfig::UnlockDailyTaskName);
                EventConfig::SetUnlockDailyTask(true);
            }
            // Cleared whether or not the tutorial exists, otherwise the lobby would stay locked.
            blockInput = false;
        });
    }
}

// Works out both badges from the saved data alone, being static, and hands each result to its
// callback. Either callback may be empty.
void LobbyControllerUI::CheckNotify(const std::function<void(bool)>& spinAvailable,
                                    const std::function<void(bool)>& missionAvailable) {
    GameData* data = GameData::Instance();
    if (!data) {
        return;
    }
    std::vector<DailyItemData> tasks = DailyPopup::Config();
    bool claimable = false;
    // One claimable mission is enough for the badge, so the search ends at the first. Claimed
    // missions are passed over, and progress equal to the quantity counts: 3 of 3 is claimable, 2
    // of 3 isn't.
    for (size_t id = 0; id < tasks.size() && !claimable; ++id) {
        if (data->HasClaimedDailyReward(static_cast<int>(id))) {
            continue;
        }
        claimable = DailyMissionRules::Progress(tasks[id].type, *data) >= tasks[id].quantity;
    }
    // A free spin lights the badge by itself. A spin paid for with an ad needs both the ad to be
    // available and its reminder to be due.
    bool spin =
        (data->CanSpinFree() || (data->CanShowNotifySpinAdsAgain() && data->CanSpinAds())) &&
        data->level > GameConst::UNLOCK_SPIN_LEVEL - 1;
    if (spinAvailable) {
        spinAvailable(spin);
    }
    if (missionAvailable) {
        missionAvailable(claimable && data->level > GameConst::UNLOCK_DAILY_TASK_LEVEL - 1);
    }
}

// Calls back at once, before returning, and only if no mission is left unclaimed.
void LobbyControllerUI::CheckClaimAllDailyReward(const std::function<void()>& onClaimedAll) {
    GameData* data = GameData::Instance();
    if (!data) {
        return;
    }
    for (int id = 0; id < DailyMissionRules::TASK_COUNT; ++id) {
        if (!data->HasClaimedDailyReward(id)) {
            return;
        }
    }
    if (onClaimedAll) {
        onClaimedAll();
    }
}

// Shows exactly one of the two Play buttons. Without a config the level is treated as an ordinary
// one.
void LobbyControllerUI::ShowBtnPlay(int levelToPlay) {
    bool legendary = config && config->IsLegendMode(levelToPlay);
    SetShown(btn_commingSoon, false);
    SetShown(btn_play, !legendary);
    SetShown(btn_playLegend, legendary);
    // The shine belongs to the button just shown, so it is played after the button has been
    // activated.
    engine::Ref<engine::Animation>& shine = legendary ? uiShiny_play_legend : uiShiny_play;
    if (shine) {
        shine->Play("Shine");
    }
}

void LobbyControllerUI::HideAllBtnPlay() {
    SetShown(btn_play, false);
    SetShown(btn_playLegend, false);
    SetShown(btn_commingSoon, false);
}

void LobbyControllerUI::ShowComingSoonElement() {
    SetShown(btn_commingSoon, true);
    SetShown(rewardContainer, false);
    if (catIconContainer) {
        catIconContainer->ShowQuestionedCat();
    }
    // Ends the arrival state here, since IsFree and OnKey refuse input while it is set.
    isAnimationPlaying = false;
}

void LobbyControllerUI::CheckToShowRatePopup() {
    // The level must match an entry exactly: 23 brings the prompt up, 24 doesn't.
    if (std::find(std::begin(RATE_LEVELS), std::end(RATE_LEVELS), level) != std::end(RATE_LEVELS) &&
        ratePopup) {
        ratePopup->ShowRatePopup();
    }
}

void LobbyControllerUI::Play() {
    // A second press during the transition would request the scene again. The flag also makes
    // IsFree refuse the other buttons.
    if (leaving) {
        return;
    }
    leaving = true;
    HideAllBtnPlay();
    auto load = [] { engine::Engine::Current().Scenes().LoadScene("MainScene"); };
    // The transition receives the load as a callback and decides when it runs. Without a
    // transition the scene is loaded directly.
    if (canvasTransition) {
        canvasTransition->PlayTransition(load);
    } else {
        load();
    }
}

void LobbyControllerUI::Collection() {
    // The notification is cleared in the data as well as on the icon, so a later refresh from the
    // data doesn't bring it back. This happens even when there is no screen to open.
    if (CatCollectionData* collection = CatCollectionData::Instance()) {
        collection->SetShowNotifyCollection(false);
    }
    if (collectionNotify) {
        collectionNotify->SetEnableIcon(false);
    }
    if (!openCollection) {
        engine::Log::Info("LobbyScene: the collection screen is not built yet");
        return;
    }
    SetShown(container, false);
    openCollection(*this);
}

void LobbyControllerUI::OpenDaily() {
    OpenDailyPopup();
}

void LobbyControllerUI::OpenDailyPopup() {
    if (dailyPopup) {
        dailyPopup->Show();
    }
}

void LobbyControllerUI::OpenSpin() {
    if (spinPopup) {
        spinPopup->Show();
    }
}

void LobbyControllerUI::OpenSetting() {
    if (settingPopup) {
        settingPopup->Show();
    }
}

void LobbyControllerUI::OnKey(char key) {
    // The popups guard their own showings; only the lobby's own sequences keep the keys out.
    if (isAnimationPlaying || blockInput || leaving) {
        return;
    }
    if (key == 'r' && ratePopup) {
        ratePopup->ShowRatePopup();
    } else if (key == 'c' && claimItemPopup && btn_play) {
        // Armed after the showing: enabling the popup clears a previous flight.
        claimItemPopup->SetEnableButtonClaim(true);
        claimItemPopup->ShowHint(2);
        claimItemPopup->SetPositionDoMoveObject(btn_play->transform(), [] {});
    } else if (key == 'p' && rewardPopup && config && !config->Collection().empty()) {
        rewardPopup->Show(config->Collection().front());
    }
}

engine::Routine LobbyControllerUI::Shine() {
    while (true) {
        // A fresh random pause of 10 to 14 seconds each round keeps the shine from looking
        // mechanical.
        co_await engine::WaitSeconds(kit::KitRandom::Range(10, 14));
        // The buttons are looked up after the wait, since either may have been hidden or swapped
        // meanwhile.
        for (engine::Animation* shine : {uiShiny_play.Get(), uiShiny_play_legend.Get()}) {
            if (shine && shine->gameObject().activeInHierarchy()) {
                shine->Play("Shine");
            }
        }
    }
}

engine::Routine LobbyControllerUI::Midnight() {
    co_await engine::WaitSeconds(kit::TimeUtils::GetSecondsUntilNextDay());
    // The day has to roll over in the data first, because the badges and the spin button are then
    // redrawn from it.
    if (GameData* data = GameData::Instance()) {
        data->CheckNewDay();
    }
    RefreshBadges();
    CheckSpin();
}

engine::Routine LobbyControllerUI::SpinCountdown() {
    // The time left is read once and then counted down locally. Starting from 3, the label shows
    // 3, 2 and 1, and the day check follows.
    std::int64_t seconds = kit::TimeUtils::GetSecondsUntilNextDay();
    while (seconds > 0) {
        if (txt_spin_remain) {
            txt_spin_remain->text = kit::TimeUtils::FormatSecondAsTime(seconds);
        }
        co_await engine::WaitSeconds(1);
        --seconds;
    }
    if (GameData* data = GameData::Instance()) {
        data->CheckNewDay();
    }
    // With the new day applied, this clears the label if a free spin is available, or starts
    // another countdown if not.
    CheckSpin();
}

engine::Routine LobbyControllerUI::Banner() {
    // Checks each frame until the loading scene has closed. With no GameEntry the loop ends at
    // once.
    while (GameEntry::Instance() && !GameEntry::Instance()->IsClosedLoadingScene()) {
        co_await engine::WaitFrames(1);
    }
    co_await engine::WaitSeconds(1);
    sdk::MediationManager* mediation = sdk::MediationManager::Instance();
    // The threshold is inclusive, so a player exactly at the configured level gets the banner.
    if (mediation && level >= sdk::TL_Data::GetIntData("start_level_banner_ads")) {
        mediation->ShowBanner(true);
    }
}

} // namespace game
