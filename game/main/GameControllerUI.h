#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/tween/Sequence.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace kit {
class KitButton;
}

namespace game {

class BoosterTimeButton;
class CatObject;
class CountdownContainer;
class GameController;
class GameplayTutorials;
class HintButton;
class LosePopup;
class LosePopupTimer;
class MagicStickButton;

// The gameplay screen around a level: hearts, the found-cat counter, the legendary countdown,
// the hint, magic-stick and add-time boosters (paid from stock or by a rewarded advert), the
// home button, the win celebration and the lose panels. It starts the level, answers the level
// play's events, sends the per-level analytics events and returns to the lobby. It is the root
// component of the layout "UI/MainScene" and finds its parts by name there.
class GameControllerUI : public engine::Component {
public:
    static constexpr const char* LAYOUT = "UI/MainScene";
    // The found-cat counter's place above the lose popups.
    static constexpr const char* OVERLAY_LAYOUT = "UI/MainSceneOverlay";
    // Below this many seconds a wrong tap's time penalty alone ends a legendary level.
    static constexpr int TIMEOUT_THRESHOLD = 6;
    static constexpr float BANNER_HEIGHT = 160;
    static constexpr double WIN_DELAY = 0.5;
    static constexpr double WIN_TO_LOBBY = 1.5;
    static constexpr int LAST_LEVEL_WITH_COMPLETED_EVENT = 200;

    // True once a gameplay screen has started in this run (the lobby reads it).
    static inline bool LobbyFromGameControllerUI = false;

    // Scene references, found by name in the layout (the controller is set by the scene).
    engine::Ref<GameController> controller;
    engine::Ref<LosePopup> losePopup;
    engine::Ref<LosePopupTimer> losePopupTimer;
    // The four tutorial overlays (the guided first level and the wrong-tap overlay).
    engine::Ref<GameplayTutorials> tutorials;
    engine::Ref<engine::GameObject> winObject;
    engine::Ref<CountdownContainer> countdownContainer;
    engine::Ref<kit::KitButton> btn_home, btn_hint, btn_magicstick, btn_boosterTime;
    engine::Ref<HintButton> toolBtnHint;
    engine::Ref<MagicStickButton> toolBtnMagicStick;
    engine::Ref<BoosterTimeButton> toolBtnBoosterTime;
    engine::Ref<engine::Text> txt_progress, txt_heart;
    engine::Ref<engine::GameObject> timer;
    engine::Ref<engine::Image> iconTimer;
    engine::Ref<engine::Text> txtTimer;
    engine::Ref<engine::GameObject> maskDecrease, maskIncrease;
    engine::Color colorAlarm{1, 0.32f, 0.25f, 1};
    engine::Ref<engine::Text> txtIncreaseTime;
    engine::Ref<engine::ParticleSystem> decreaseHeartVfx, winVfx;
    engine::Ref<engine::GameObject> catProgress;
    engine::Ref<engine::RectTransform> catProgressContainer1, catProgressContainer2;
    engine::Ref<engine::GameObject> blackMask;
    engine::Ref<engine::RectTransform> bottom, tut2Rect, bottomTut3;
    // The screen's own panels: a message (a level that cannot be played), and a plain lose panel
    // for a scene built without the lose popups.
    engine::Ref<engine::GameObject> messagePanel, losePanel;
    engine::Ref<engine::Text> txtMessage, txtLose;
    engine::Ref<kit::KitButton> btn_message, btn_retry, btn_loseHome;

    int totalItem = 0;
    int totalItemFound = 0;
    bool isInLegendary = false;
    // Remaining seconds of the legendary countdown; read by the level play.
    int counter = 0;
    int level = 0;
    bool hasShowMagicStick = false;
    bool isInAlarmMode = false;
    engine::Vec3 defaultPositionTextIncrease;
    bool startCheckBanner = false;

    ~GameControllerUI() override;
    // The screen of the loaded gameplay scene, or null.
    static GameControllerUI* Current();

    void RunEffectOpeningGameplay();
    void SaveCounter();
    void ResetHeartWhenLose();
    void BoostTimerWhenLose();
    bool IsTimeoutThreshold() const { return counter < TIMEOUT_THRESHOLD; }
    void StartModeLegendary();
    void StopTimer();
    void SetCounterValue(int value);
    void ShowMagicStick();
    void CallbackTimerEnd();

    // Clicks.
    void Home();
    void Hint();
    void UseMagicStick();
    void UseBoosterTime();
    // Desktop keys: H hint, M magic stick, T add time, R restart, N the next level after a win.
    void OnKey(char key);
    // The back button (Escape): home; where there is no lobby the game closes, saving.
    void OnBack();
    // The countdown into the record, then the three records written and flushed.
    static void SaveRecords();

    // State for the driver, the bots and tests.
    GameController* Controller() const { return controller.Get(); }
    bool Won() const { return won; }
    bool Lost() const { return lost; }
    bool OutOfTime() const { return outOfTime; }
    bool PlayingOn() const { return !won && !lost && !outOfTime; }
    bool AdPending() const { return adPending; }
    bool TimerRunning() const { return static_cast<bool>(countdown); }
    // The message in the middle of the screen (empty while there is none).
    const std::string& Message() const { return message; }
    // One line of what the HUD shows, for logs and the driver's dumps.
    std::string StatusLine() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    // Start-up and events.
    void BindReferences();
    void BindButtons();
    void Subscribe();
    void StartAnalytics();
    void WaitLoadingAndBanner();
    void LayoutBanner();
    void ExplainMissingLevel();
    void OnInitItems(bool isLegendary, int totalCat, int time);
    void OnFoundItem(bool isSelect, CatObject& cat, int remain);
    void OnPickError(bool showHeartVfx);
    void OnWinLevel();
    void OnLoseLevel();
    void UpdateHeart();
    void UpdateProgress();
    void ZoomInAndPlay();
    void ArrangeBoosters(bool secondShown);
    void SetInteract(bool value);
    bool CanUseBooster() const;

    // Timer.
    void ShowTime();
    void CheckLoseByTime();
    void EnterAlarmMode();
    void CheckResetTimerToNormal();
    void PlayDecreaseAnimation();
    void PlayIncreaseAnimation();
    void PulseTimer();
    void Flash(engine::GameObject* mask);
    void AddTime();
    void RestartTimerAfterCountdown();

    // Boosters.
    void GiveHint();
    void RefreshHintBadge();
    void PayByAdvert(const std::string& source, std::function<void()> onReward);

    // End of the level.
    void DestroyTransition();
    void FinishWin();
    void ShowLose(bool byTime);
    void Retry();
    void PlayBurst(engine::ParticleSystem* vfx, engine::GameObject* over);

    void SubscribeLosePopups();

    engine::Connection initConnection, foundConnection, errorConnection, winConnection,
        loseConnection, reviveHeartConnection, reviveTimeConnection, againConnection;
    std::vector<engine::Connection> clicks;
    engine::RoutineHandle countdown;
    engine::Sequence alarmSequence;
    std::string message;
    bool adPending = false;
    bool won = false;
    bool lost = false;
    bool outOfTime = false;
    bool missingLevel = false;
    bool opened = false;
};

} // namespace game
