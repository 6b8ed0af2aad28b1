#pragma once

#include "kit/data/KitBoolean.h"

#include <string>
#include <string_view>

namespace game {

// The names of the analytics events and the one-time flags that keep first-time events from
// being sent twice. A sender sends a guarded event only while its flag is false, then sets it;
// the flags are stored one per key, so "only once" holds across restarts.
struct EventConfig {
    static constexpr const char* FirstTapName = "first_tap";
    static constexpr const char* StartTutorialName = "start_tutorial";
    static constexpr const char* FinishTutorialName = "finish_tutorial";
    static constexpr const char* FirstViewHomeName = "first_view_home";
    static constexpr const char* UnlockSpinName = "unlock_spin";
    static constexpr const char* UnlockDailyTaskName = "unlock_daily_task";
    static constexpr const char* ClickCollectionName = "click_collection";
    static constexpr const char* SpinFreeName = "spin_free";
    static constexpr const char* SpinRewardName = "spin_reward";
    // {0}: the mission id + 1.
    static constexpr const char* ClaimRewardTaskName = "claim_reward_task_{0}";
    static constexpr const char* ClaimRewardDailyName = "claim_reward_daily";
    // {0}: the level being played (1-based).
    static constexpr const char* LookupFreeName = "lookup_free_{0}";
    static constexpr const char* LookupRewardName = "lookup_reward_{0}";
    static constexpr const char* TimerFreeName = "timer_free_{0}";
    static constexpr const char* TimerRewardName = "timer_reward_{0}";
    static constexpr const char* MagicStickName = "magic_stick_{0}";
    static constexpr const char* ReviveNormalName = "revive_normal_{0}";
    static constexpr const char* ReviveLegendHeartName = "revive_legend_heart_{0}";
    static constexpr const char* ReviveLegendTimeName = "revive_legend_time_{0}";

    // A name with its {0} filled in: Name(LookupFreeName, 12) is "lookup_free_12".
    static std::string Name(std::string_view pattern, int value);

    // The one-time flags (default false), each read from and written to its own key.
    static inline kit::KitBoolean firstTap{"event_first_tap", false};
    static inline kit::KitBoolean startTutorial{"event_start_tutorial", false};
    static inline kit::KitBoolean finishTutorial{"event_finish_tutorial", false};
    static inline kit::KitBoolean firstViewHome{"event_first_view_home", false};
    static inline kit::KitBoolean unlockSpin{"event_unlock_spin", false};
    static inline kit::KitBoolean unlockDailyTask{"event_unlock_daily_task", false};

    static bool FirstTap() { return firstTap.Get(); }
    static void SetFirstTap(bool value) { firstTap.Set(value); }
    static bool StartTutorial() { return startTutorial.Get(); }
    static void SetStartTutorial(bool value) { startTutorial.Set(value); }
    static bool FinishTutorial() { return finishTutorial.Get(); }
    static void SetFinishTutorial(bool value) { finishTutorial.Set(value); }
    static bool FirstViewHome() { return firstViewHome.Get(); }
    static void SetFirstViewHome(bool value) { firstViewHome.Set(value); }
    static bool UnlockSpin() { return unlockSpin.Get(); }
    static void SetUnlockSpin(bool value) { unlockSpin.Set(value); }
    static bool UnlockDailyTask() { return unlockDailyTask.Get(); }
    static void SetUnlockDailyTask(bool value) { unlockDailyTask.Set(value); }
};

} // namespace game
