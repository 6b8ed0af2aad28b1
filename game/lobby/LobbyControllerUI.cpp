/*
 * Sets up the lobby scene and decides how it opens. Build creates the camera, the layout, the
 * popups and the transition, and hands the popups to the lobby; Awake binds the layout's objects
 * and subscribes the buttons and tutorials. Start then reads the catalogue and the player's data
 * and either shows the lobby at rest or starts the arrival animation for the level just won. The
 * popups must be assigned before Start, because that is where their close events are subscribed.
 * The isAnimationPlaying flag marks a running arrival.
 */
#include "game/lobby/LobbyControllerUI.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationStatePlayer.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/AppEvents.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/space/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/EventConfig.h"
#include "game/GameConst.h"
#include "game/GameSound.h"
#include "game/common/CatIconContainer.h"
#include "game/common/LoadedCatalogue.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/entry/GameEntry.h"
#include "game/lobby/claim/ClaimItemPopup.h"
#include "game/lobby/claim/ClaimRewardPopup.h"
#include "game/lobby/claim/IconClaim.h"
#include "game/lobby/claim/IconNotify.h"
#include "game/lobby/missions/DailyMissionRules.h"
#include "game/lobby/missions/DailyPopup.h"
#include "game/lobby/spin/SpinPopup.h"
#include "game/main/GameControllerUI.h"
#include "game/popups/RatePopup.h"
#include "game/popups/SettingPopup.h"
#include "game/popups/TutorialFocus.h"
#include "game/transition/CanvasTransition.h"
#include "kit/gui/KitButton.h"
#include "kit/gui/KitTooltipManager.h"
#include "kit/utils/TimeUtils.h"
#include "kit/utils/WaitInvoke.h"
#include "sdk/SDKManager.h"
#include "sdk/TL_Data.h"
#include "sdk/appopen/AppOpenAdManager.h"
#include "sdk/mediation/MediationManager.h"

#include <algorithm>
#include <string>

namespace game {
namespace {

// The tutorials sit above the daily popup (20) and below the claim popups (40).
constexpr int TUTORIAL_SORTING_ORDER = 30;

void SetActive(const engine::Ref<engine::GameObject>& object, bool value) {
    if (object) {
        object->SetActive(value);
    }
}

// Moves the tutorials out of the lobby canvas into one of their own, drawn above the popups.
void LiftTutorials(engine::GameObject& lobbyRoot) {
    // BindReferences looks for the tutorials under the lobby's own object, so this move has to
    // come after the binding. A tutorial the layout does not have is skipped.
    auto& canvasObject = engine::GameObject::Create("TutorialCanvas");
    canvasObject.AddComponent<engine::RectTransform>().StretchToParent();
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.sortingOrder = TUTORIAL_SORTING_ORDER;
    canvas.matchWidthOrHeight = 1;
    for (const char* name : {"spinTutorial", "missionTutorial"}) {
        if (engine::GameObject* tutorial = engine::LayoutBinder::Find(lobbyRoot, name)) {
            tutorial->transform().SetParent(&canvasObject.transform(), false);
        }
    }
}

} // namespace

void LobbyControllerUI::Build(engine::Scene&) {
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().backgroundColor = {0.99f, 0.82f, 0.64f, 1};
    engine::GameObject* root = engine::Layout::Instantiate(LAYOUT);
    LobbyControllerUI* lobby = root ? root->GetComponent<LobbyControllerUI>() : nullptr;
    // Without the lobby component there is nothing to own the popups, so the scene stops here with
    // only the camera and whatever the layout made.
    if (!lobby) {
        engine::Log::Error(std::string("LobbyScene: layout ") + LAYOUT + " has no lobby");
        return;
    }
    // Start subscribes to the spin, daily and reward popups through these fields; one left null
    // simply gets no handler.
    lobby->settingPopup = SettingPopup::Create();
    lobby->spinPopup = SpinPopup::Create();
    lobby->dailyPopup = DailyPopup::Create();
    lobby->ratePopup = RatePopup::Create();
    lobby->claimItemPopup = ClaimItemPopup::Create();
    lobby->rewardPopup = ClaimRewardPopup::Create();
    // A transition left over from an earlier trip to a level goes before the new one is made.
    CanvasTransition::DestroyCurrent();
    lobby->canvasTransition = CanvasTransition::Create();
    LiftTutorials(*root);
}

void LobbyControllerUI::Awake() {
    BindReferences();
    // The scale is recorded before any jump shrinks the cat, and DoAnimMiniCatJump starts from it
    // again.
    if (miniCat) {
        miniCatDefaultScale = miniCat->transform().localScale();
    }
    SubscribePopups();
    SubscribeButtons();
}

// Looks up the layout's objects by name, so renaming one in the layout means changing it here too.
// It runs first in Awake because the subscriptions that follow skip whatever is still null.
void LobbyControllerUI::BindReferences() {
    engine::LayoutBinder bind(gameObject());
    container = bind.Object("container");
    rewardContainer = bind.Object("rewardContainer");
    bind.Bind(btn_daily, "btn_daily");
    bind.Bind(btn_play, "btn_play");
    bind.Bind(btn_playLegend, "btn_playLegend");
    btn_commingSoon = bind.Object("btn_commingSoon");
    bind.Bind(uiShiny_play, "uiShiny_play");
    bind.Bind(uiShiny_play_legend, "uiShiny_play_legend");
    bind.Bind(uiParticle_play, "uiParticle_play");
    bind.Bind(btn_setting, "btn_setting");
    bind.Bind(btn_collection, "btn_collection");
    bind.Bind(btn_spin, "btn_spin");
    bind.Bind(btn_spinLock, "btn_spinLock");
    dailyLock = bind.Object("dailyLock");
    bind.Bind(txt_level, "txt_level");
    bind.Bind(txt_levelLegend, "txt_levelLegend");
    bind.Bind(txt_progressOfHintReward, "txt_progressOfHintReward");
    bind.Bind(txt_quantityOfHintReward, "txt_quantityOfHintReward");
    bind.Bind(imgFill_quantityOfHintReward, "imgFill_quantityOfHintReward");
    bind.Bind(hint_object, "hint_object");
    bind.Bind(txt_spin_remain, "txt_spin_remain");
    bind.Bind(miniCat, "miniCat");
    bind.Bind(vfxGetCat, "vfxGetCat");
    bind.Bind(collectionNotify, "btn_collection");
    // The path names the parent because other buttons have a child called "notify" as well.
    bind.Bind(notifyAnimator, "btn_collection/notify");
    bind.Bind(spinTutorial, "spinTutorial");
    bind.Bind(missionTutorial, "missionTutorial");
    miniCatStart = bind.Object("miniCatStart");
    // The slot is only a place in the layout; the cat container itself is created under it.
    if (engine::GameObject* slot = bind.Object("catIconContainer")) {
        catIconContainer = CatIconContainer::Create(slot->transform());
    }
    if (collectionNotify) {
        collectionNotify->notiIcon = notifyAnimator ? &notifyAnimator->gameObject() : nullptr;
    }
    for (kit::KitButton* button : {btn_spin.Get(), btn_daily.Get()}) {
        auto* notify = button ? button->gameObject().GetComponent<IconNotify>() : nullptr;
        // An icon the layout has already assigned is kept; only an empty one is looked up by name
        // under its button.
        if (notify && !notify->notiIcon) {
            notify->notiIcon = engine::LayoutBinder::Find(button->gameObject(), "notify");
        }
    }
    if (auto* claim = btn_daily ? btn_daily->gameObject().GetComponent<IconClaim>() : nullptr) {
        if (!claim->notiIcon) {
            claim->notiIcon = engine::LayoutBinder::Find(btn_daily->gameObject(), "claimed");
        }
    }
}

// Popups are made by the scene builder after the layout, so their handlers wait for Start.
void LobbyControllerUI::SubscribePopups() {
    // The tutorials are part of the layout and so are bound by now, unlike the popups. The spin
    // popup is read inside the handler, when the tutorial closes, since Build may assign it after
    // this subscription.
    if (spinTutorial) {
        connections.push_back(spinTutorial->OnClosed.Subscribe([this] {
            if (spinPopup) {
                spinPopup->Show();
            }
            GameData::SetSpinUnlocked(true);
        }));
    }
    if (missionTutorial) {
        connections.push_back(
            missionTutorial->OnClosed.Subscribe([this] { OnMissionTutorialClosed(); }));
    }
}

void LobbyControllerUI::SubscribeButtons() {
    // Wraps a tap so that IsFree is asked at the moment of the tap and not when subscribing. act
    // is captured by value because the handler outlives this call, and a button the layout does
    // not have is skipped.
    auto onTap = [this](const engine::Ref<kit::KitButton>& button,
                        void (LobbyControllerUI::*act)()) {
        if (button) {
            connections.push_back(button->OnClicked.Subscribe([this, act] {
                if (IsFree()) {
                    (this->*act)();
                }
            }));
        }
    };
    onTap(btn_play, &LobbyControllerUI::Play);
    onTap(btn_playLegend, &LobbyControllerUI::Play);
    onTap(btn_spin, &LobbyControllerUI::OpenSpin);
    onTap(btn_setting, &LobbyControllerUI::OpenSetting);
    onTap(btn_collection, &LobbyControllerUI::Collection);
    onTap(btn_daily, &LobbyControllerUI::OpenDaily);
    // The lock does not go through onTap: it only shows a hint, so it checks the animation flag
    // alone.
    if (btn_spinLock) {
        connections.push_back(btn_spinLock->OnClicked.Subscribe([this] {
            kit::KitTooltipManager* tooltips = kit::KitTooltipManager::Instance();
            if (!isAnimationPlaying && tooltips) {
                tooltips->Show("Unlock at Level " + std::to_string(GameConst::UNLOCK_SPIN_LEVEL), 3,
                               engine::Ease::Linear);
            }
        }));
    }
    connections.push_back(
        engine::AppEvents::Current().onKey.Subscribe([this](char key) { OnKey(key); }));
}

void LobbyControllerUI::OnMissionTutorialClosed() {
    GameData::SetMissionUnlocked(true);
    if (!dailyPopup) {
        return;
    }
    // The loop has no break, so the last matching task wins. Of two unclaimed tasks at 3 of 3 the
    // later one is taken, while one at 2 of 3 does not count.
    const DailyItemData* last = nullptr;
    for (const DailyItemData& task : dailyPopup->AllConfig()) {
        if (!task.claimed && task.progress >= task.quantity) {
            last = &task;
        }
    }
    if (last) {
        // Copied so that OnClaimed works on an object of its own and not on an entry of the
        // popup's list.
        DailyItemData task = *last;
        dailyPopup->OnClaimed(task);
    } else {
        engine::Log::Error("Error Claimed");
    }
}

void LobbyControllerUI::OnEnable() {
    RefreshBadges();
}

// Runs when the lobby is enabled and again after the spin or daily popup closes, as either can
// change what is waiting. A missing button or badge leaves its callback with nothing to do.
void LobbyControllerUI::RefreshBadges() {
    auto notifyOf = [](const engine::Ref<kit::KitButton>& button) {
        return button ? button->gameObject().GetComponent<IconNotify>() : nullptr;
    };
    IconNotify* spinBadge = notifyOf(btn_spin);
    IconNotify* dailyBadge = notifyOf(btn_daily);
    CheckNotify(
        [spinBadge](bool on) {
            if (spinBadge) {
                spinBadge->SetEnableIcon(on);
            }
        },
        [dailyBadge](bool on) {
            if (dailyBadge) {
                dailyBadge->SetEnableIcon(on);
            }
        });
    IconClaim* claimed = btn_daily ? btn_daily->gameObject().GetComponent<IconClaim>() : nullptr;
    // This callback only turns the claimed mark on; nothing here turns it off.
    CheckClaimAllDailyReward([claimed] {
        if (claimed) {
            claimed->SetEnableIcon(true);
        }
    });
}

void LobbyControllerUI::Start() {
    config = LoadedCatalogue();
    GameData* data = GameData::Instance();
    if (!config || !data) {
        // Only a layout previewed on its own has neither.
        engine::Log::Info("LobbyScene: no catalogue or player progress; showing the layout only");
        return;
    }
    GameSound::Instance().PlayLobbyBGM();
    if (spinPopup) {
        connections.push_back(spinPopup->OnClosed.Subscribe([this] {
            RefreshBadges();
            CheckSpin();
        }));
    }
    if (dailyPopup) {
        connections.push_back(dailyPopup->OnClosed.Subscribe([this] {
            RefreshBadges();
            CheckSpin();
        }));
    }
    // Picks up the chain that DoAnimCatLevelProgress left when it opened the reward popup: the
    // container plays its change of cat, and 1.5 seconds later the mini cat jumps.
    if (rewardPopup) {
        connections.push_back(rewardPopup->OnClosed.Subscribe([this] {
            if (catIconContainer) {
                catIconContainer->PlayAnimation("Change_Cat");
            }
            kit::WaitInvoke(*this, 1.5, [this] {
                CheckToShowRatePopup();
                DoAnimMiniCatJump();
            });
        }));
    }
    if (canvasTransition && catIconContainer) {
        canvasTransition->catIconContainer = catIconContainer;
    }
    // level is the one to play next, so the level just won is level - 1. At level 12 the arrival
    // below shows the cat and progress of level 11.
    level = data->level;
    for (engine::Text* text : {txt_level.Get(), txt_levelLegend.Get()}) {
        if (text) {
            text->text = "Level " + std::to_string(level);
        }
    }
    // The play buttons stay hidden until ShowBtnPlay, which the branch at rest calls directly and
    // the arrival calls through FinishAllAnim.
    HideAllBtnPlay();
    if (data->HasPlayAnimationChangeProgressHintReward()) {
        // Has to come before ShowProgressReward, so that the bar shows the next reward and not a
        // full one already paid.
        SettleUnpaidReward();
        if (config->HasPassedAllLevel(level)) {
            ShowComingSoonElement();
        } else {
            ShowBtnPlay(level);
            if (catIconContainer) {
                catIconContainer->UpdateCatContainer(level);
            }
            ShowProgressReward(0);
            CheckTutorial();
        }
        if (catIconContainer) {
            catIconContainer->PlayAnimation("Cat_In");
        }
        GameSound::Instance().ChangePetInLobbySfx();
    } else {
        // Set before the chain starts, so that taps on the lock are ignored from the beginning;
        // FinishAllAnim clears it.
        isAnimationPlaying = true;
        // The arrival is marked as played when it starts, not when it ends. If the player leaves
        // halfway it is not repeated, and a reward it did not reach is paid by SettleUnpaidReward.
        data->SetPlayAnimationChangeProgressHintReward();
        // The container is set to the finished level's cat, and the sprite returned is kept for
        // the mini cat's jump.
        prevCat = catIconContainer ? catIconContainer->UpdateCatContainer(level - 1) : nullptr;
        // Draws the bar one level back, so that DoAnimationShowProgressReward can slide it to the
        // present count.
        ShowProgressReward(1);
        DoAnimCatLevelProgress(level - 1);
    }
    SetActive(container, true);
    CheckSpin();
    engine::StartRoutine(*this, Shine());
    engine::StartRoutine(*this, Midnight());
    if (CatCollectionData* collection = CatCollectionData::Instance();
        collection && collectionNotify) {
        collectionNotify->SetEnableIcon(collection->ShouldShowNotifyCollection());
    }
    if (sdk::AppOpenAdManager* appOpen = sdk::AppOpenAdManager::Instance()) {
        appOpen->Load();
    }
    // The flag is set right after the event is sent, so later visits from a level do not report it
    // again.
    if (GameControllerUI::LobbyFromGameControllerUI && !EventConfig::FirstViewHome()) {
        sdk::SDKManager::AddTrackingEvent(EventConfig::FirstViewHomeName);
        EventConfig::SetFirstViewHome(true);
    }
    engine::StartRoutine(*this, Banner());
}

// Pays a reward whose arrival animation was cut short before the credit. It reads config and the
// player's data without checks, so it may be called only after Start has tested both.
void LobbyControllerUI::SettleUnpaidReward() {
    GameData* data = GameData::Instance();
    ProgressHintRewardData entry = config->GetProgressWithId(data->progressHintRewardId);
    // An entry that needs no levels is never due. With a need of 5, a count of 5 or more is paid
    // and 4 is left to grow.
    if (entry.Level() > 0 && data->numberOfLevelProgressHintReward >= entry.Level()) {
        engine::Log::Warning("LobbyScene: the progress reward " + std::to_string(entry.Id()) +
                             " was due but unpaid; paying " + std::to_string(entry.Hint()) +
                             " hints now");
        data->AddHint(entry.Hint());
        data->ResetProgressHintReward();
        // Saved at once, so the credit and the reset count are stored together.
        GameData::Save();
    }
}

} // namespace game
