/*
 * Runs one rewarded request at a time, from the caller's question to a single yes or no.
 * ShowRewarded stores the callback, marks an advert as showing and asks the service; the answer
 * then comes from a reward, a failed show, or one of two timers. `request` numbers the shows, so a
 * timer left over from an earlier one can tell that it is out of date.
 */
#include "sdk/mediation/Rewarded.h"

#include "engine/base/Log.h"
#include "engine/device/AppEvents.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "sdk/mediation/AdServices.h"
#include "sdk/mediation/MediationManager.h"

namespace sdk {

void Rewarded::Setup(MediationManager& owner) {
    manager = &owner;
    AdLog("Initialize RewardedAds");
    _isInit = true;
    // Closing the window during an advert ends it unearned, told before the app goes.
    quitConnection = engine::AppEvents::Current().onQuit.Subscribe([this] {
        // An empty callback means no request is waiting for its answer, so there is nothing to
        // report.
        if (_callBack) {
            engine::Log::Info("adverts: the app quit during a rewarded advert; no reward");
            Finish(false);
            MediationManager::ToggleIsShowingAds(false);
        }
    });
}

void Rewarded::OnDestroy() {
    quitConnection.Disconnect();
}

void Rewarded::ShowRewarded(std::function<void(bool)> callBack) {
    if (_callBack) {
        Finish(false); // a new request replaces one still waiting; each hears once
    }
    _callBack = std::move(callBack);
    AdServices::Current().pushAFEvent("af_rewarded_ad_eligible");
    // Before Setup there is no manager, and the request is answered as not ready. No advert state
    // was touched yet, so nothing needs undoing.
    if (!manager || !manager->Sdk().IsRewardedAvailable()) {
        AdLog("Rewarded Ad not ready");
        Finish(false);
        return;
    }
    MediationManager::ToggleIsShowingAds(true);
    // Set before the service is called, as it may report the opening from inside that call.
    waitingForOpen = true;
    engine::StartRoutine(*this, OpenWatchdog(++request));
    manager->Sdk().ShowRewarded();
}

engine::Routine Rewarded::OpenWatchdog(int asked) {
    // Real seconds are needed, as the time scale is 0 while an advert shows. If show 1 opened and
    // show 2 began 3 s later, timer 1 wakes with asked 1 against request 2 and does nothing.
    co_await engine::WaitRealSeconds(OPEN_TIMEOUT_SECONDS);
    if (waitingForOpen && asked == request) {
        engine::Log::Error("adverts: the rewarded advert did not open within " +
                           std::to_string(static_cast<int>(OPEN_TIMEOUT_SECONDS)) +
                           " s; counted as a failed show");
        OnShowFailed("timed out", {});
    }
}

engine::Routine Rewarded::WaitForLateReward(int asked) {
    co_await engine::WaitRealSeconds(LATE_REWARD_SECONDS);
    if (asked == request && _callBack) {
        Finish(false);
    }
}

void Rewarded::Finish(bool result) {
    // The member is emptied before the call, so whichever answer comes second, such as the
    // late-reward timer after OnRewarded, finds nothing to call.
    if (auto cb = std::exchange(_callBack, nullptr)) {
        cb(result);
    }
}

void Rewarded::OnRewarded(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo RewardedVideoOnAdRewardedEvent adInfo: " + info.adNetwork);
    AdLog("On Reward Received");
    Finish(true);
}

void Rewarded::OnClosed(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo RewardedVideoOnAdClosedEvent adInfo: " + info.adNetwork);
    waitingForOpen = false;
    // Empty when the reward came before the close; then no timer is needed. The game resumes below
    // at once, without waiting for the late reward.
    if (_callBack) {
        // Some services report the reward just after the close: give it a moment.
        engine::StartRoutine(*this, WaitForLateReward(request));
    }
    MediationManager::ToggleIsShowingAds(false);
}

void Rewarded::OnShowFailed(const std::string& error, const AdInfo& info) {
    AdLog("===> IronSource: AdInfo RewardedVideoOnAdShowFailedEvent adError: " + error +
          " adInfo: " + info.adNetwork);
    waitingForOpen = false;
    Finish(false);
    MediationManager::ToggleIsShowingAds(false);
}

void Rewarded::OnOpened(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo RewardedVideoOnAdOpenedEvent adInfo: " + info.adNetwork);
    waitingForOpen = false;
    AdServices::Current().pushAFEvent("af_rewarded_ad_displayed");
}

void Rewarded::OnAvailable(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo RewardedVideoOnAdAvailable adInfo: " + info.adNetwork);
    AdServices::Current().pushAFEvent("af_rewarded_api_called");
}

void Rewarded::OnUnavailable() {
    AdLog("===> IronSource: AdInfo RewardedVideoOnAdUnavailable");
}

void Rewarded::OnClicked(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo RewardedVideoOnAdClickedEvent adInfo: " + info.adNetwork);
}

} // namespace sdk
