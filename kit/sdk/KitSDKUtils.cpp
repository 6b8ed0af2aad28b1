/*
 * Passes the game's advert requests to the installed KitAdPort and brings the answer back to the
 * caller. Each request first wraps its callback in Once, then either answers at once because no
 * started port is there, or hands the wrapper to the port. The port and the watched-video hook
 * live in one shared Hooks object, so start-up code has to install them before adverts can show or
 * be counted.
 */
#include "kit/sdk/KitSDKUtils.h"

#include "engine/base/Log.h"
#include "engine/store/Prefs.h"
#include "kit/gui/KitTooltipManager.h"
#include "kit/sdk/KitAdPort.h"

namespace kit {

namespace {

struct Hooks {
    std::shared_ptr<KitAdPort> port;
    std::function<void()> onVideoWatched;
};

Hooks& State() {
    static Hooks hooks;
    return hooks;
}

void ShowNoAds() {
    if (KitTooltipManager* tooltips = KitTooltipManager::Instance()) {
        tooltips->Show(KitSDKUtils::NO_ADS_TEXT, KitSDKUtils::NO_ADS_SECONDS);
    }
}

// Wraps a callback so that it runs once: a second answer from below is dropped and logged.
std::function<void(bool)> Once(std::function<void(bool)> cb, std::string what) {
    // Copies of a std::function copy what they capture, so the flag is shared through a pointer to
    // let all copies of the wrapper see the same answer. It is set before cb runs, which also
    // drops an answer that arrives from inside cb.
    auto called = std::make_shared<bool>(false);
    return [cb = std::move(cb), called, what = std::move(what)](bool result) {
        if (*called) {
            engine::Log::Warning("adverts: a second answer to " + what + " was dropped");
            return;
        }
        *called = true;
        if (cb) {
            cb(result);
        }
    };
}

} // namespace

void KitSDKUtils::OpenAdReward(const std::string& source, std::function<void(bool)> callback,
                               bool) {
    auto extended = Once(
        [callback = std::move(callback)](bool result) {
            // The caller hears the result before the video is counted. Both happen inside Once, so
            // a repeated answer cannot count one video twice.
            if (callback) {
                callback(result);
            }
            if (result && State().onVideoWatched) {
                State().onVideoWatched();
            }
        },
        "the rewarded advert for " + source);
    KitAdPort* port = State().port.get();
    // This path answers before OpenAdReward returns, so callers must be ready for their callback
    // during the call.
    if (!port || !port->IsInitialize()) {
        ShowNoAds();
        extended(false);
        return;
    }
    port->ShowRewarded([extended](bool result) {
        if (!result) {
            ShowNoAds();
        }
        extended(result);
    });
}

void KitSDKUtils::OpenAdInterstitial(const std::string& source, bool force,
                                     std::function<void()> onFinish) {
    auto finish = Once(
        [onFinish = std::move(onFinish)](bool) {
            if (onFinish) {
                onFinish();
            }
        },
        "the interstitial for " + source);
    KitAdPort* port = State().port.get();
    if (!port || !port->IsInitialize()) {
        finish(false);
        return;
    }
    port->ShowInterstitials(force, finish);
}

void KitSDKUtils::SetAdPort(std::shared_ptr<KitAdPort> port) {
    State().port = std::move(port);
}

KitAdPort* KitSDKUtils::AdPort() {
    return State().port.get();
}

void KitSDKUtils::SetOnVideoWatched(std::function<void()> counter) {
    State().onVideoWatched = std::move(counter);
}

int KitSDKUtils::AppOpenCount() {
    return engine::Prefs::GetInt(APP_OPEN_COUNT_KEY, 0);
}

void KitSDKUtils::SetAppOpenCount(int value) {
    engine::Prefs::SetInt(APP_OPEN_COUNT_KEY, value);
}

} // namespace kit
