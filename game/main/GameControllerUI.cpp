/*
 * Brings the gameplay screen up and keeps its HUD in step with the level. Awake registers the
 * screen and binds its parts, then Start wires buttons and events, loads the level and sets up
 * boosters, tutorial, music and banner. Taps are switched off before loading and come back when
 * the opening zoom ends, or at once when the tutorial is guiding. From then on the controller's
 * events drive the counters, hearts and legendary time. The opened flag keeps the transition and
 * Start from both opening play.
 */
#include "game/main/GameControllerUI.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/EventConfig.h"
#include "game/GameScenes.h"
#include "game/GameSound.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/entry/GameEntry.h"
#include "game/main/CatObject.h"
#include "game/main/GameController.h"
#include "game/main/MainScene.h"
#include "game/main/hud/BoosterTimeButton.h"
#include "game/main/hud/CountdownContainer.h"
#include "game/main/hud/HintButton.h"
#include "game/main/hud/MagicStickButton.h"
#include "game/main/lose/LosePopup.h"
#include "game/main/lose/LosePopupTimer.h"
#include "game/main/tutorial/GameplayTutorials.h"
#include "game/transition/CanvasTransition.h"
#include "kit/gui/KitButton.h"
#include "sdk/SDKManager.h"
#include "sdk/TL_Data.h"
#include "sdk/appopen/AppOpenAdManager.h"
#include "sdk/mediation/MediationManager.h"

namespace game {
namespace {

// Returns a reference to one shared pointer, so Awake can set it and the destructor can clear it
// through the same call.
GameControllerUI*& Slot() {
    static GameControllerUI* current = nullptr;
    return current;
}

// With no mediation manager there is no banner, and the layout takes the full height.
bool BannerShowing() {
    sdk::MediationManager* mediation = sdk::MediationManager::Instance();
    return mediation && mediation->IsShowBanner();
}

} // namespace

GameControllerUI::~GameControllerUI() {
    // Clears the slot only if it still holds this screen; a newer screen may have registered
    // before this one is destroyed, and its entry must survive.
    if (Slot() == this) {
        Slot() = nullptr;
    }
}

GameControllerUI* GameControllerUI::Current() {
    return Slot();
}

void GameControllerUI::Awake() {
    Slot() = this;
    BindReferences();
    // Has to follow BindReferences, which fills the pointer. The button stays hidden until
    // ShowMagicStick offers it.
    if (toolBtnMagicStick) {
        toolBtnMagicStick->gameObject().SetActive(false);
    }
}

// Each booster name is bound twice, once as a KitButton for clicks and once as its own component
// for status, so both references depend on the same layout name. Parts are null-checked where they
// are used, which lets a reduced layout still run.
void GameControllerUI::BindReferences() {
    engine::LayoutBinder bind(gameObject(), LAYOUT);
    winObject = bind.Object("winObject");
    bind.Bind(countdownContainer, "countdownContainer");
    bind.Bind(btn_home, "btn_home");
    bind.Bind(btn_hint, "btn_hint");
    bind.Bind(toolBtnHint, "btn_hint");
    bind.Bind(btn_magicstick, "btn_magicstick");
    bind.Bind(toolBtnMagicStick, "btn_magicstick");
    bind.Bind(btn_boosterTime, "btn_boosterTime");
    bind.Bind(toolBtnBoosterTime, "btn_boosterTime");
    bind.Bind(txt_progress, "txt_progress");
    bind.Bind(txt_heart, "txt_heart");
    timer = bind.Object("timer");
    bind.Bind(iconTimer, "iconTimer");
    bind.Bind(txtTimer, "txtTimer");
    maskDecrease = bind.Object("maskDecrease");
    maskIncrease = bind.Object("maskIncrease");
    bind.Bind(txtIncreaseTime, "txtIncreaseTime");
    catProgress = bind.Object("catProgress");
    bind.Bind(catProgressContainer1, "catProgressContainer1");
    blackMask = bind.Object("blackMask");
    bind.Bind(bottom, "bottom");
    messagePanel = bind.Object("messagePanel");
    bind.Bind(txtMessage, "txtMessage");
    bind.Bind(btn_message, "btn_message");
    losePanel = bind.Object("losePanel");
    bind.Bind(txtLose, "txtLose");
    bind.Bind(btn_retry, "btn_retry");
    bind.Bind(btn_loseHome, "btn_loseHome");
}

void GameControllerUI::BindButtons() {
    auto on = [this](engine::Ref<kit::KitButton>& button, void (GameControllerUI::*click)()) {
        if (button) {
            // The connection disconnects when dropped, so it is stored in clicks to keep the
            // button working for as long as the screen lives.
            clicks.push_back(button->OnClicked.Subscribe([this, click] { (this->*click)(); }));
        }
    };
    on(btn_home, &GameControllerUI::Home);
    on(btn_hint, &GameControllerUI::Hint);
    on(btn_magicstick, &GameControllerUI::UseMagicStick);
    on(btn_boosterTime, &GameControllerUI::UseBoosterTime);
    on(btn_retry, &GameControllerUI::Retry);
    on(btn_loseHome, &GameControllerUI::OnBack);
    on(btn_message, &GameControllerUI::OnBack);
}

// The controller is dereferenced directly; Start returns early when there is none, so call this
// only after that check.
void GameControllerUI::Subscribe() {
    initConnection = controller->OnInitItems.Subscribe(
        [this](bool legendary, int total, int time) { OnInitItems(legendary, total, time); });
    foundConnection = controller->OnFoundItem.Subscribe(
        [this](bool isSelect, CatObject& cat, int remain) { OnFoundItem(isSelect, cat, remain); });
    errorConnection =
        controller->OnPickError.Subscribe([this](bool showHeart) { OnPickError(showHeart); });
    winConnection = controller->OnWinLevel.Subscribe([this] { OnWinLevel(); });
    loseConnection = controller->OnLoseLevel.Subscribe([this] { OnLoseLevel(); });
}

// A revive puts the level back into play; a try again sends the transition's cat off, as the
// reloaded scene opens behind it.
void GameControllerUI::SubscribeLosePopups() {
    if (losePopup) {
        reviveHeartConnection = losePopup->OnRevived.Subscribe([this] { ResetHeartWhenLose(); });
        againConnection = losePopup->OnAgain.Subscribe([] {
            if (CanvasTransition* transition = CanvasTransition::Current()) {
                transition->DoCatIconOutAnimation();
            }
        });
    }
    if (losePopupTimer) {
        reviveTimeConnection =
            losePopupTimer->OnRevived.Subscribe([this] { BoostTimerWhenLose(); });
    }
}

void GameControllerUI::OnDestroy() {
    // The connections disconnect themselves; the controller may already be gone.
    initConnection = {};
    foundConnection = {};
    errorConnection = {};
    winConnection = {};
    loseConnection = {};
}

void GameControllerUI::Start() {
    if (!controller) {
        // A layout preview: the screen is shown as laid out, with no level under it.
        engine::Log::Info("gameplay screen: no level play, shown as laid out");
        return;
    }
    BindButtons();
    // Subscribing comes before LoadLevel so that events raised during loading, such as the item
    // totals, reach the screen.
    Subscribe();
    SubscribeLosePopups();
    engine::Ref<GameControllerUI> self(this);
    // The hook is static and can outlive this screen, hence the check on self. Testing opened
    // makes a late call harmless once the tutorial or Start has already opened play.
    CanvasTransition::openingGameplay = [self] {
        if (self && !self->opened) {
            self->RunEffectOpeningGameplay();
        }
    };
    // The banner state is remembered here so WaitLoadingAndBanner can later tell whether the
    // layout has to change.
    startCheckBanner = BannerShowing();
    LayoutBanner();
    SetInteract(false);
    bool tutorialDone = GameData::GameplayTutorial();
    if (!tutorialDone && level == 1) {
        // An unfinished guide on the first level starts from a reset record, which must happen
        // before LoadLevel uses it.
        GameRecord::ResetRecord(0);
    }
    controller->LoadLevel(level);
    // Without a map, the message replaces play: the mask is lifted to show it, taps stay off, and
    // the boosters, tutorial, music, start event and banner below are skipped.
    if (!controller->Map()) {
        missingLevel = true;
        ExplainMissingLevel();
        if (blackMask) {
            blackMask->SetActive(false);
        }
        LobbyFromGameControllerUI = true;
        return;
    }
    if (toolBtnHint) {
        toolBtnHint->SetStatus();
        if (level <= 1) {
            toolBtnHint->SetInfinity();
        }
    }
    if (toolBtnMagicStick) {
        toolBtnMagicStick->SetStatus();
    }
    if (toolBtnBoosterTime) {
        toolBtnBoosterTime->SetStatus();
    }
    if (timer) {
        // Reads the flag that OnInitItems sets, so it has to come after LoadLevel.
        timer->SetActive(isInLegendary);
    }
    // The guided chain belongs to the first level: a later level opened for a look before the
    // guide is done (level play with --level) is played unguided.
    if (tutorials && (tutorialDone || level == 1)) {
        engine::Ref<GameControllerUI> self(this);
        tutorials->Begin(*controller, [self] {
            if (self) {
                self->Hint();
            }
        });
    }
    // A guided level needs taps at once. Setting opened here skips the opening zoom, both from the
    // transition's hook and from the end of Start.
    if (!tutorialDone && tutorials && tutorials->IsGuiding()) {
        SetInteract(true);
        opened = true;
        if (blackMask) {
            blackMask->SetActive(false);
        }
    }
    isInLegendary ? GameSound::Instance().PlayLegendBGM() : GameSound::Instance().PlayBGM();
    if (sdk::AppOpenAdManager* appOpen = sdk::AppOpenAdManager::Instance()) {
        appOpen->Load();
    }
    sdk::MediationManager::IsSkipResumeAds = false;
    if (txtIncreaseTime) {
        defaultPositionTextIncrease = txtIncreaseTime->transform().position();
    }
    StartAnalytics();
    WaitLoadingAndBanner();
    LobbyFromGameControllerUI = true;
    // A transition from the lobby opens play when its cat has left; without one (a start
    // straight into the level, level play alone) the screen opens play itself.
    if (!opened && !CanvasTransition::Current()) {
        RunEffectOpeningGameplay();
    }
}

void GameControllerUI::StartAnalytics() {
    // The first-tap event is sent until its flag is set, so once per player data, while the start
    // event below goes out on each start that gets this far, for example "start_level_12".
    if (!EventConfig::FirstTap()) {
        sdk::SDKManager::AddTrackingEvent(EventConfig::FirstTapName);
        EventConfig::SetFirstTap(true);
    }
    sdk::SDKManager::AddTrackingEvent("start_level_" + std::to_string(level));
}

void GameControllerUI::WaitLoadingAndBanner() {
    // The screen is passed as an argument, not captured: a coroutine copies its parameters into
    // its frame, while captures would die with the temporary lambda at the first wait.
    engine::StartRoutine(*this, [](GameControllerUI* self) -> engine::Routine {
        co_await engine::WaitUntil([] {
            GameEntry* entry = GameEntry::Instance();
            // With no GameEntry, as when the level is started alone, there is no loading scene to
            // wait for.
            return !entry || entry->IsClosedLoadingScene();
        });
        co_await engine::WaitSeconds(1);
        sdk::MediationManager* mediation = sdk::MediationManager::Instance();
        // The configured level is the first to get a banner: with 5, level 4 stops here and level
        // 5 goes on.
        if (!mediation || self->level < sdk::TL_Data::GetIntData("start_level_banner_ads")) {
            co_return;
        }
        mediation->ShowBanner(true);
        // Layout and framing are redone only if the banner state changed. The HUD goes first,
        // because ReCalculateCamera measures the on-screen positions of its markers.
        if (mediation->IsShowBanner() != self->startCheckBanner) {
            self->startCheckBanner = mediation->IsShowBanner();
            self->LayoutBanner();
            if (self->controller) {
                self->controller->ReCalculateCamera();
            }
        }
    }(this));
}

// The banner sits under the HUD: the bottom spacer (and the tutorial panels) make room for it.
void GameControllerUI::LayoutBanner() {
    // Heights are set outright rather than added, so calling this again with no banner gives the
    // space back. For the tutorial panel only the lower edge moves; its x offset is kept.
    float height = startCheckBanner ? BANNER_HEIGHT : 0;
    if (bottom) {
        bottom->sizeDelta = {0, height};
    }
    if (bottomTut3) {
        bottomTut3->sizeDelta = {0, height};
    }
    if (tut2Rect) {
        tut2Rect->SetOffsetMin({tut2Rect->offsetMin().x, height});
    }
    if (tutorials) {
        tutorials->LayoutForBanner(startCheckBanner);
    }
}

void GameControllerUI::ExplainMissingLevel() {
    using Problem = GameController::LoadProblem;
    Problem problem = controller->GetLoadProblem();
    const CollectionItemConfig* config = MainScene::catalogue;
    std::string line;
    // A missing config means the end of the game only beyond the catalogue: with 100 levels, level
    // 101 gets this line, while level 50 without a config falls through to "does not exist", as
    // does any such level when no catalogue is loaded.
    if (problem == Problem::NoConfig && config && level > config->LevelCount()) {
        line = "You found every cat so far!\nNew levels are coming soon.";
    } else if (problem == Problem::NoPicture) {
        line = "The picture of level " + std::to_string(level) + " could not be loaded.";
    } else if (problem == Problem::BrokenTemplate) {
        line = "Level " + std::to_string(level) + " could not be loaded.";
    } else {
        line = "Level " + std::to_string(level) + " does not exist.";
    }
    message = line;
    engine::Log::Warning("gameplay screen: " + line);
    if (txtMessage) {
        txtMessage->text = line;
    }
    if (messagePanel) {
        messagePanel->SetActive(true);
    }
    // There is nothing to search or time, so these two boosters are hidden; the magic stick is
    // already hidden by Awake.
    for (auto* button : {btn_hint.Get(), btn_boosterTime.Get()}) {
        if (button) {
            button->gameObject().SetActive(false);
        }
    }
}

void GameControllerUI::SetInteract(bool value) {
    if (controller) {
        controller->SetCanInteract(value);
    }
}

void GameControllerUI::RunEffectOpeningGameplay() {
    // Set before anything else so that a later call through the transition's hook does not open
    // play twice.
    opened = true;
    if (blackMask) {
        blackMask->SetActive(false);
    }
    // The mask is lifted even for a missing level, since the message lies behind it, but there is
    // no level to zoom into.
    if (!controller || missingLevel) {
        return;
    }
    if (!isInLegendary) {
        ZoomInAndPlay();
        return;
    }
    if (!countdownContainer) {
        ZoomInAndPlay();
        StartModeLegendary();
        return;
    }
    // In a legendary level both the zoom and the timer wait for the countdown, so no time is lost
    // while the player cannot tap yet.
    countdownContainer->Show([this] {
        ZoomInAndPlay();
        StartModeLegendary();
    });
}

void GameControllerUI::ZoomInAndPlay() {
    engine::Ref<GameControllerUI> self(this);
    // Zooms to 0.8 of the largest size in 0.3 seconds, so 10 becomes 8 if the range allows it.
    // Taps come on when the zoom ends, and not if the level has been won or lost by then.
    controller->ZoomIn(0.8f, 0.3f, [self] {
        if (self && self->PlayingOn()) {
            self->SetInteract(true);
        }
    });
}

// Totals are stored before UpdateProgress, which prints them, and the found count restarts at 0.
// The counter is set only for a legendary level with a positive time; otherwise it keeps its
// value.
void GameControllerUI::OnInitItems(bool isLegendary, int totalCat, int time) {
    totalItem = totalCat;
    isInLegendary = isLegendary;
    totalItemFound = 0;
    UpdateHeart();
    UpdateProgress();
    if (time > 0 && isLegendary) {
        counter = time;
        ShowTime();
    }
    if (btn_boosterTime) {
        btn_boosterTime->gameObject().SetActive(isLegendary);
    }
    ArrangeBoosters(isLegendary);
}

// The hint sits in the middle of the bar while it is the only booster, and moves aside for the
// add-time button or the magic-stick offer.
void GameControllerUI::ArrangeBoosters(bool secondShown) {
    auto* rect = btn_hint ? btn_hint->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    auto* other = btn_boosterTime
                      ? btn_boosterTime->gameObject().GetComponent<engine::RectTransform>()
                      : nullptr;
    if (rect && other) {
        // Mirrors the add-time button's place about the anchor: if that sits at x = 150, the hint
        // goes to -150. The magic-stick offer uses the same measure, so nothing moves when the
        // add-time button is missing.
        rect->anchoredPosition.x = secondShown ? -other->anchoredPosition.x : 0;
    }
}

void GameControllerUI::UpdateHeart() {
    GameRecord* record = controller ? controller->Record() : nullptr;
    // Without a record the text is left as it was rather than showing a made-up number.
    if (txt_heart && record) {
        txt_heart->text = std::to_string(record->Heart);
    }
}

void GameControllerUI::UpdateProgress() {
    if (txt_progress) {
        txt_progress->text = std::to_string(totalItemFound) + "/" + std::to_string(totalItem);
    }
}

void GameControllerUI::OnFoundItem(bool isSelect, CatObject&, int remain) {
    // Derived from what remains instead of counted up, so a repeated event cannot inflate it: 20
    // cats with 17 remaining shows "3/20".
    totalItemFound = totalItem - remain;
    UpdateProgress();
    // A find that was not a selection updates the counter but earns no collected pet, no sound and
    // no magic-stick offer.
    if (!isSelect) {
        return;
    }
    if (GameData* data = GameData::Instance()) {
        data->CollectPet();
    }
    GameSound::Instance().TapPetCorrectSfx();
    sdk::MediationManager* mediation = sdk::MediationManager::Instance();
    GameRecord* record = controller->Record();
    // The stick is offered once per screen, near the end of a normal level: 1 to 5 cats left,
    // level 4 or higher, an advert ready to pay for it and no stick used in this record. At 0
    // remaining there is nothing left for it to find.
    bool offer = remain >= 1 && remain <= 5 && !isInLegendary && mediation &&
                 mediation->IsRewardedAvailable() && record && record->NumUseMagicStick <= 0 &&
                 level > 3 && !hasShowMagicStick;
    if (offer) {
        ShowMagicStick();
        hasShowMagicStick = true;
    }
}

void GameControllerUI::OnPickError(bool showHeartVfx) {
    // The wrong-tap overlay follows the level play's wrong taps by itself.
    if (showHeartVfx && decreaseHeartVfx) {
        PlayBurst(decreaseHeartVfx.Get(), txt_heart ? &txt_heart->gameObject() : nullptr);
    }
    // Runs whether or not the burst is shown, so the number follows the record after every wrong
    // tap.
    UpdateHeart();
    GameSound::Instance().TapPetWrongSfx();
    if (isInLegendary) {
        // A wrong tap costs 5 seconds, stopping at zero: 20 becomes 15, and 3 becomes 0 rather
        // than -2. The new value is shown before the loss check reads it.
        counter = std::max(counter - 5, 0);
        ShowTime();
        CheckLoseByTime();
        PlayDecreaseAnimation();
    }
}

void GameControllerUI::ShowMagicStick() {
    if (toolBtnMagicStick) {
        // Moves the hint aside first, so the two buttons do not share the middle of the bar.
        ArrangeBoosters(true);
        toolBtnMagicStick->Show();
    }
}

// Reads the shown texts where they exist, so the line reflects the HUD rather than the record, for
// example "Level 12  Hearts 3  Cats 4/20". A missing hearts text gives "?", and a missing timer
// text falls back to the raw seconds.
std::string GameControllerUI::StatusLine() const {
    if (missingLevel) {
        return "Level " + std::to_string(level);
    }
    std::string line = "Level " + std::to_string(level) + "  Hearts " +
                       (txt_heart ? txt_heart->text : std::string("?")) + "  Cats " +
                       std::to_string(totalItemFound) + "/" + std::to_string(totalItem);
    if (isInLegendary) {
        line += "  Time " + (txtTimer ? txtTimer->text : std::to_string(counter));
    }
    // A win takes precedence over a loss, and running out of time over running out of hearts, so
    // at most one result is added.
    if (won) {
        line += "  won";
    } else if (lost || outOfTime) {
        line += outOfTime ? "  out of time" : "  out of hearts";
    }
    return line;
}

} // namespace game
