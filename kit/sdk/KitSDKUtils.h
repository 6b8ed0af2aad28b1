#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kit {

class KitAdPort;

// The game's entry points to the SDK layer's adverts. Each advert call runs its callback
// exactly once, whatever happens: shown, watched, closed early, no fill, not started, or an
// advert that never answers.
class KitSDKUtils {
public:
    static constexpr const char* NO_ADS_TEXT = "No ads available";
    static constexpr double NO_ADS_SECONDS = 3;
    static constexpr const char* APP_OPEN_COUNT_KEY = "app_open_count";

    // Shows a rewarded advert. `callback(true)` when the reward was earned, else false after the
    // tooltip "No ads available". A success also counts one watched video. `source` names the
    // placement and `ignore` has no effect.
    static void OpenAdReward(const std::string& source, std::function<void(bool)> callback,
                             bool ignore = false);
    // Asks for an interstitial (`force` skips the interval) and calls `onFinish` when that is
    // over, shown or not.
    static void OpenAdInterstitial(const std::string& source, bool force,
                                   std::function<void()> onFinish);

    // Installed by the game's start-up; without a port every advert call reports "none".
    static void SetAdPort(std::shared_ptr<KitAdPort> port);
    static KitAdPort* AdPort();
    // Counts a watched video in the player's progress (the game installs it).
    static void SetOnVideoWatched(std::function<void()> counter);

    // The number of times the app has been opened ("app_open_count").
    static int AppOpenCount();
    static void SetAppOpenCount(int value);
};

} // namespace kit
