#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Animation;
class AnimationStatePlayer;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Scene;
class Sprite;
class Text;
class Transform;
} // namespace engine

namespace kit {
class KitButton;
} // namespace kit

namespace game {

class CanvasTransition;
class CatIconContainer;
class ClaimItemPopup;
class ClaimRewardPopup;
class CollectionItemConfig;
class DailyPopup;
class IconClaim;
class IconNotify;
class RatePopup;
class SettingPopup;
class SpinPopup;
class TutorialFocus;

// The home screen (scene "LobbyScene", layout "UI/LobbyScene"): the next level and its Play
// button, the cat being earned, the progress-reward bar, the spin, missions, collection and
// settings buttons with their badges and unlocks by level, and the arrival sequence after a win.
class LobbyControllerUI : public engine::Component {
public:
    static constexpr const char* LAYOUT = "UI/LobbyScene";
    static constexpr const char* SCENE = "LobbyScene";
    static constexpr int RATE_LEVELS[] = {8, 23, 40};

    // Opens the collection screen; until it exists the button only logs.
    static inline std::function<void(LobbyControllerUI&)> openCollection;

    static void Build(engine::Scene& scene);

    engine::Ref<TutorialFocus> spinTutorial, missionTutorial;
    engine::Ref<ClaimRewardPopup> rewardPopup;
    engine::Ref<DailyPopup> dailyPopup;
    engine::Ref<SpinPopup> spinPopup;
    engine::Ref<SettingPopup> settingPopup;
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::GameObject> rewardContainer;
    engine::Ref<RatePopup> ratePopup;
    engine::Ref<ClaimItemPopup> claimItemPopup;
    engine::Ref<kit::KitButton> btn_daily;
    engine::Ref<kit::KitButton> btn_play, btn_playLegend;
    engine::Ref<engine::GameObject> btn_commingSoon;
    engine::Ref<engine::Animation> uiShiny_play, uiShiny_play_legend;
    engine::Ref<engine::ParticleSystem> uiParticle_play;
    engine::Ref<kit::KitButton> btn_setting, btn_collection;
    engine::Ref<kit::KitButton> btn_spin;
    engine::Ref<kit::KitButton> btn_spinLock;
    engine::Ref<engine::GameObject> dailyLock;
    engine::Ref<engine::Text> txt_level, txt_levelLegend;
    engine::Ref<engine::Text> txt_progressOfHintReward;
    engine::Ref<engine::Text> txt_quantityOfHintReward;
    engine::Ref<engine::Image> imgFill_quantityOfHintReward;
    engine::Ref<engine::RectTransform> hint_object;
    engine::Ref<engine::Text> txt_spin_remain;
    engine::Ref<CatIconContainer> catIconContainer;
    engine::Ref<engine::Image> miniCat;
    engine::Ref<engine::ParticleSystem> vfxGetCat;
    engine::Ref<engine::GameObject> miniCatStart;
    engine::Ref<IconNotify> collectionNotify;
    engine::Ref<engine::AnimationStatePlayer> notifyAnimator;
    engine::Ref<CanvasTransition> canvasTransition;
    bool isAnimationPlaying = false;
    const CollectionItemConfig* config = nullptr;
    engine::Vec3 miniCatDefaultScale{1, 1, 1};
    std::shared_ptr<engine::Sprite> prevCat;
    int level = 1;
    bool blockInput = false;

    void CheckSpin();
    void CheckTutorial();
    static void CheckNotify(const std::function<void(bool)>& spinAvailable,
                            const std::function<void(bool)>& missionAvailable);
    static void CheckClaimAllDailyReward(const std::function<void()>& onClaimedAll);
    void ShowBtnPlay(int level);
    void HideAllBtnPlay();
    void ShowComingSoonElement();
    void ShowProgressReward(int forPrevious);
    void DoAnimCatLevelProgress(int justCompletedLevel);
    void DoAnimMiniCatJump();
    void DoAnimationShowProgressReward();
    void FinishAllAnim();
    void CheckToShowRatePopup();
    void Play();
    void Collection();
    void OpenDaily();
    void OpenSpin();
    void OpenSetting();
    // Desktop shortcuts that show the reward popups and the rating prompt for a look.
    void OnKey(char key);

    // No arrival, popup, tutorial or scene change is under way: a lobby button may act.
    bool IsFree() const { return !blockInput && !isAnimationPlaying && !leaving && !PopupOpen(); }
    bool Leaving() const { return leaving; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    void BindReferences();
    void SubscribePopups();
    void SubscribeButtons();
    void OnMissionTutorialClosed();
    void OpenDailyPopup();
    void RefreshBadges();
    void PayProgressReward(int hints);
    // A reward bar found full at start (the game closed before it paid) pays now, once.
    void SettleUnpaidReward();
    bool PopupOpen() const;
    void SetTexts(int count, int needed, int hints);
    engine::Routine Shine();
    engine::Routine Midnight();
    engine::Routine SpinCountdown();
    engine::Routine Banner();

    std::vector<engine::Connection> connections;
    engine::RoutineHandle spinCountdown;
    engine::Vec2 hintObjectPosition;
    bool leaving = false;
};

} // namespace game
