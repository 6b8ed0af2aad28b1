#pragma once

namespace game {

// Gameplay numbers shared across the game. "From level L" means available once GameData.level is
// at least L, that is after L - 1 wins.
struct GameConst {
    static constexpr int MAX_HEART = 5;
    // World units per pixel of pan when fully zoomed out.
    static constexpr float PAN_SPEED = 0.025f;
    static constexpr float ZOOM_SPEED = 1.0f;
    // The magic stick is offered once at most this many cats (and at least one) are left.
    static constexpr int REMAIN_CAT_SHOW_STICK = 5;
    static constexpr int CAT_FIND_MAGIC_STICK = 3;
    // Seconds for which the offered magic-stick button stays.
    static constexpr int TIME_SHOW_BTN_MAGIC_STICK = 15;
    // Seconds added by the add-time booster, and the countdown after the out-of-time revive.
    static constexpr int BOOSTER_TIME = 30;
    static constexpr int FREE_HINT_WHEN_CREATE = 2;
    static constexpr int UNLOCK_SPIN_LEVEL = 7;
    static constexpr int UNLOCK_DAILY_TASK_LEVEL = 11;
    // Seconds a wrong tap takes off a legendary level's countdown.
    static constexpr int TIME_DECREASE_ERROR = 5;
    static constexpr int UNLOCK_MAGIC_STICK = 4;
    // At this many seconds left or fewer the countdown switches to its alarm look.
    static constexpr int TIMER_ALARM_MODE = 10;
    // Seconds between two advert spins.
    static constexpr int TIMER_RELOAD_SPIN_AD = 3600;
    static constexpr int UNLOCK_COLLECTION_LEGENDARY = 7;
};

} // namespace game
