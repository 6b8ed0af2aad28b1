/*
 * Takes a level from its win or loss to the next scene. A win waits WIN_DELAY, may pass through an
 * ad, and ends in FinishWin, which loads the lobby if one is registered. A loss goes through
 * ShowLose, and the two revive methods undo what it did before play goes on. The flags `won` and
 * `outOfTime` and the seconds in `counter` are shared with the clock, so they have to be set or
 * cleared before it runs again. Home and OnBack store the counter before they leave.
 */
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/AppEvents.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/space/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/GameSound.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/data/PlayerRecords.h"
#include "game/main/GameController.h"
#include "game/main/GameControllerUI.h"
#include "game/main/MainScene.h"
#include "game/main/lose/LosePopup.h"
#include "game/main/lose/LosePopupTimer.h"
#include "game/transition/CanvasTransition.h"
#include "kit/sdk/KitSDKUtils.h"
#include "kit/utils/WaitInvoke.h"
#include "sdk/SDKManager.h"
#include "sdk/TL_Data.h"

// How a level ends on the gameplay screen: the win flow back to the lobby, the lose panels and
// their revives, going home, and the desktop keys.
namespace game {

namespace {

engine::SceneManager& Scenes() {
    return engine::Engine::Current().Scenes();
}

// Level play can run without a lobby scene: FinishWin then stops after its effects, and Home and
// OnBack ask the app to quit instead of loading a scene.
bool HasLobby() {
    return Scenes().IsRegistered(GameScenes::LOBBY);
}

} // namespace

void GameControllerUI::DestroyTransition() {
    engine::Log::Info("DestroyCanvasTransition 1");
    if (CanvasTransition::Current()) {
        CanvasTransition::DestroyCurrent();
        engine::Log::Info("DestroyCanvasTransition 2");
    }
}

void GameControllerUI::OnWinLevel() {
    // Set before the delay below, because CheckLoseByTime returns while `won` is set: a clock that
    // reaches zero meanwhile can't turn the win into a loss.
    won = true;
    DestroyTransition();
    if (isInLegendary) {
        StopTimer();
    }
    // The level play has already moved the player on when the level counts for progress.
    GameData* data = GameData::Instance();
    // For example, with data->level already at 8 the level just won is 7; in other play the
    // screen's own `level` is the right number.
    int wonLevel = controller->PlaysForProgress() && data ? data->level - 1 : level;
    if (wonLevel == 1) {
        // The guided first level, won, ends the first-level guidance: next starts open the lobby.
        GameData::SetGameplayTutorial(true);
    }
    // The limit is inclusive: with a value of 5, winning level 5 asks for the ad and winning level
    // 4 doesn't.
    bool canShowInterstitial = wonLevel >= sdk::TL_Data::GetIntData("level_show_inter");
    engine::Ref<GameControllerUI> self(this);
    kit::WaitInvoke(*this, WIN_DELAY, [self, canShowInterstitial] {
        if (!canShowInterstitial) {
            self->FinishWin();
            return;
        }
        // The win is finished from the ad's callback, which tests the Ref because the screen may
        // be gone by then.
        kit::KitSDKUtils::OpenAdInterstitial("win_level", false, [self] {
            if (self) {
                self->FinishWin();
            }
        });
    });
    // The events are sent at once, so they depend neither on the delay nor on the ad.
    std::string number = std::to_string(wonLevel);
    if (wonLevel <= LAST_LEVEL_WITH_COMPLETED_EVENT) {
        sdk::SDKManager::PushAFEvent("completed_level_" + number);
    }
    sdk::SDKManager::AddTrackingEvent("win_level_" + number);
    sdk::SDKManager::PushAFEvent("af_achieved_level", {{"af_level", number}});
}

void GameControllerUI::FinishWin() {
    PlayBurst(winVfx.Get(), winObject.Get());
    if (winObject) {
        winObject->SetActive(true);
    }
    GameSound::Instance().WinPopupSfx();
    if (!HasLobby()) {
        return; // level play alone: the keys replay or go on
    }
    kit::WaitInvoke(*this, WIN_TO_LOBBY, [] { Scenes().LoadScene(GameScenes::LOBBY); });
}

// The HUD's bursts are world particles, played at the point of the map under the HUD element.
void GameControllerUI::PlayBurst(engine::ParticleSystem* vfx, engine::GameObject* over) {
    if (!vfx) {
        return;
    }
    engine::Camera* camera = controller ? controller->MainCamera() : nullptr;
    auto* rect = over ? over->GetComponent<engine::RectTransform>() : nullptr;
    // Without a camera or a RectTransform the burst still plays, at the position it already has.
    if (camera && rect) {
        engine::Vec2 screen = rect->ScreenPosition();
        engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
        vfx->transform().SetPosition({world.x, world.y, 0});
    }
    vfx->gameObject().SetActive(true);
    vfx->Play();
}

void GameControllerUI::OnLoseLevel() {
    lost = true;
    SetInteract(false);
    if (isInLegendary) {
        StopTimer(); // the remaining seconds stay in `counter`
    }
    ShowLose(false);
}

// A time-out wants the timer popup and a loss by hearts the other one. The sound, text and panel
// at the end are used only when the wanted popup isn't set.
void GameControllerUI::ShowLose(bool byTime) {
    if (catProgress && catProgressContainer2) {
        catProgress->transform().SetParent(&catProgressContainer2->transform(), false);
    }
    if (byTime && losePopupTimer) {
        losePopupTimer->Show(level); // the popup plays the lose cue as it opens
        return;
    }
    if (!byTime && losePopup) {
        losePopup->Show(level, isInLegendary);
        return;
    }
    GameSound::Instance().LosePopupSfx();
    if (txtLose) {
        txtLose->text = byTime ? "Out of time!" : "Out of hearts!";
    }
    if (losePanel) {
        losePanel->SetActive(true);
    }
}

void GameControllerUI::ResetHeartWhenLose() {
    lost = false;
    if (controller) {
        controller->UpdateRecord();
    }
    UpdateHeart();
    if (catProgress && catProgressContainer1) {
        catProgress->transform().SetParent(&catProgressContainer1->transform(), false);
    }
    if (losePanel) {
        losePanel->SetActive(false);
    }
    // RestartTimerAfterCountdown gives the controls back itself when the 3-2-1 ends, but does
    // nothing for an ordinary level, so that one gets them here.
    if (isInLegendary) {
        RestartTimerAfterCountdown();
    } else {
        SetInteract(true);
    }
}

void GameControllerUI::BoostTimerWhenLose() {
    // While this is set CheckLoseByTime ignores the clock, so without clearing it the added time
    // could run out and not end the level.
    outOfTime = false;
    // Set, not added: the routine leaves `counter` at -1 on a time-out, and adding 30 would give
    // 29.
    counter = 30;
    CheckResetTimerToNormal();
    ShowTime();
    if (catProgress && catProgressContainer1) {
        catProgress->transform().SetParent(&catProgressContainer1->transform(), false);
    }
    if (losePanel) {
        losePanel->SetActive(false);
    }
    RestartTimerAfterCountdown();
}

// Try again: the level starts over from a fresh record.
void GameControllerUI::Retry() {
    // Done before LoadScene, so that the reloaded scene finds the record already changed.
    if (controller && controller->PlaysForProgress() && MainScene::catalogue) {
        GameRecord::ResetRecord(MainScene::catalogue->GetLevelTotalTime(level));
    } else if (GameRecord* record = controller ? controller->Record() : nullptr) {
        record->Level = 0;
    }
    Scenes().LoadScene(MainScene::NAME);
}

void GameControllerUI::Home() {
    if (!controller || !controller->IsEnableInteract()) {
        return;
    }
    DestroyTransition();
    SaveCounter();
    if (HasLobby()) {
        Scenes().LoadScene(GameScenes::LOBBY);
    } else {
        engine::AppEvents::Current().RequestQuit();
    }
}

void GameControllerUI::OnBack() {
    // Not while a booster's animation or the 3-2-1 has the controls.
    if (!missingLevel && PlayingOn() && controller && !controller->IsEnableInteract()) {
        return;
    }
    DestroyTransition();
    SaveCounter();
    if (!HasLobby()) {
        engine::AppEvents::Current().RequestQuit();
        return;
    }
    Scenes().LoadScene(GameScenes::LOBBY);
}

void GameControllerUI::OnKey(char key) {
    switch (key) {
    case 'H':
    case 'h':
        Hint();
        break;
    case 'M':
    case 'm':
        UseMagicStick();
        break;
    case 'T':
    case 't':
        UseBoosterTime();
        break;
    case 'R':
    case 'r':
        // After a loss the record must start afresh; during play the scene is reloaded with the
        // record as it stands.
        if (lost || outOfTime) {
            Retry();
        } else {
            Scenes().LoadScene(MainScene::NAME);
        }
        break;
    case 'N':
    case 'n':
        // Needs a win and a further level: after level 7, HasPassedAllLevel(8) must be false. The
        // new number is set before the scene loads.
        if (won && MainScene::catalogue && !MainScene::catalogue->HasPassedAllLevel(level + 1)) {
            MainScene::level = level + 1;
            Scenes().LoadScene(MainScene::NAME);
        }
        break;
    default:
        break;
    }
}

void GameControllerUI::SaveRecords() {
    // The counter goes into the record first, since storing it after SaveAll would miss this save.
    // With no gameplay screen open there is none to collect.
    if (GameControllerUI* screen = Current()) {
        screen->SaveCounter();
    }
    PlayerRecords::SaveAll();
}

} // namespace game
