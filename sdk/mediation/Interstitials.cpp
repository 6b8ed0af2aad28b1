/*
 * Shows an interstitial on request and tells the caller through a callback whether it was shown.
 * ShowInterstitial checks the set-up, the interval and the SDK's readiness, then pauses sound,
 * raises the shared showing flag and starts a watchdog. OnOpened, OnClosed and OnShowFailed carry
 * the request on, and Finish hands the result to the stored callback. After a close or a failed
 * show the next advert is loaded.
 */
#include "sdk/mediation/Interstitials.h"

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "sdk/TL_Data.h"
#include "sdk/mediation/AdCover.h"
#include "sdk/mediation/AdServices.h"
#include "sdk/mediation/MediationManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sdk {

namespace {
constexpr int AF_NUMBERED_DISPLAYS = 20;
} // namespace

void Interstitials::Setup(MediationManager& owner) {
    manager = &owner;
    AdLog("Initialize InterstitialAds");
    isInit = true;
    Load();
}

void Interstitials::Load() {
    if (manager) {
        manager->Sdk().LoadInterstitial();
    }
}

void Interstitials::Update() {
    if (isInit) {
        interval.Advance(engine::Time::deltaTime(), IsLockTimer);
    }
}

void Interstitials::ShowInterstitial(bool isResume, std::function<void(bool)> cb) {
    if (!isInit) {
        if (cb) {
            cb(false);
        }
        return;
    }
    // Read again for each request, so a changed remote value applies from the next one.
    int seconds = AdServices::ReadNumber("ads_interval", 0, InterstitialInterval::MAX_SECONDS,
                                         InterstitialInterval::DEFAULT_SECONDS);
    double left = interval.SecondsLeft(seconds, isResume);
    // With an interval of 30 and 12.5 seconds played, 17.5 are left and the request is refused; at
    // exactly 30 it passes. A refused caller is answered directly, so the callback of a request
    // already on screen is not touched.
    if (left > 0) {
        char line[96];
        std::snprintf(line, sizeof line, "Interstitial threshold not reacherd %g sec left",
                      static_cast<float>(left));
        AdLog(line);
        if (cb) {
            cb(false);
        }
        return;
    }
    AdServices::Current().pushAFEvent("af_inters_ad_eligible");
    if (callBack) {
        // A request while another is on screen: the older caller hears false now, so each
        // callback still runs once.
        Finish(false);
    }
    callBack = std::move(cb);
    if (!manager->Sdk().IsInterstitialReady()) {
        Finish(false);
        AdLog("Interstitial Ad not ready");
        return;
    }
    // Sound, flag and watchdog are set up before the SDK is called, so an event raised from inside
    // its ShowInterstitial finds them in place. Set afterwards, they would overwrite what the
    // handler had just done.
    AdServices::Current().pauseAllSound();
    MediationManager::ToggleIsShowingAds(true);
    waitingForOpen = true;
    engine::StartRoutine(*this, OpenWatchdog(++request));
    manager->Sdk().ShowInterstitial();
}

engine::Routine Interstitials::OpenWatchdog(int asked) {
    co_await engine::WaitRealSeconds(OPEN_TIMEOUT_SECONDS);
    // Both tests are needed. Once request 4 has opened, its watchdog finds waitingForOpen false;
    // if request 5 has replaced it, waitingForOpen may be true again, and only the number shows
    // that this watchdog is out of date.
    if (waitingForOpen && asked == request) {
        engine::Log::Error("adverts: the interstitial did not open within " +
                           std::to_string(static_cast<int>(OPEN_TIMEOUT_SECONDS)) +
                           " s; counted as a failed show");
        // Takes the same way out as a failure reported by the SDK, with an empty AdInfo because no
        // network has answered.
        OnShowFailed("timed out", {});
    }
}

void Interstitials::Finish(bool result) {
    AdServices::Current().resumeAllSound();
    // The member is emptied before the call, so the callback may request another interstitial: its
    // new callback is neither wiped nor called in place of this one.
    if (auto cb = std::exchange(callBack, nullptr)) {
        cb(result);
    }
}

void Interstitials::OnReady(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo InterstitialOnAdReadyEvent adInfo: " + info.adNetwork);
    retryAttempt = 0;
    AdServices::Current().pushAFEvent("af_inters_api_called");
}

engine::Routine Interstitials::LoadAfter(double seconds) {
    co_await engine::WaitSeconds(seconds);
    Load();
}

void Interstitials::OnLoadFailed(const std::string& error) {
    AdLog("===> IronSource: AdInfo InterstitialOnAdLoadFailed adError: " + error);
    retryAttempt += 1;
    // The third failure in a row waits 8 seconds, and from the sixth on it is 64. OnReady and
    // OnClosed set the count back to zero.
    engine::StartRoutine(*this, LoadAfter(std::pow(2.0, std::min(6, retryAttempt))));
}

void Interstitials::OnOpened(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo InterstitialOnAdOpenedEvent adInfo: " + info.adNetwork);
    // Ends the watchdog's interest in this request; from now on a close or a failed show finishes
    // it.
    waitingForOpen = false;
    AdServices& services = AdServices::Current();
    services.pushAFEvent("af_inters_displayed");
    int count = TL_Data::AFInterDisplayedTime() + 1;
    TL_Data::SetAFInterDisplayedTime(count);
    AdLog("ads inters displayed count " + std::to_string(count));
    // The 20th display sends both the plain event and af_inters_displayed_20; the 21st sends the
    // plain one only.
    if (count <= AF_NUMBERED_DISPLAYS) {
        services.pushAFEvent("af_inters_displayed_" + std::to_string(count));
    }
}

void Interstitials::OnClosed(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo InterstitialOnAdClosedEvent adInfo: " + info.adNetwork);
    waitingForOpen = false;
    retryAttempt = 0;
    Load();
    Finish(true);
    // The interval is counted from the close. A failed show does not restart it, so the time
    // already played still counts for the next request.
    interval.Restart();
    MediationManager::ToggleIsShowingAds(false);
    AdCover::Close();
}

void Interstitials::OnShowFailed(const std::string& error, const AdInfo& info) {
    AdLog("===> IronSource: AdInfo InterstitialOnAdShowFailedEvent adInfo: " + info.adNetwork +
          " adError: " + error);
    waitingForOpen = false;
    Finish(false);
    MediationManager::ToggleIsShowingAds(false);
    AdCover::Close();
    // A failed show used the loaded advert up; the next one loads now.
    Load();
}

} // namespace sdk
