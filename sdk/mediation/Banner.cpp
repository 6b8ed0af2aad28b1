/*
 * Drives the mediation SDK's banner: Setup loads it hidden, ShowBanner passes the game's wish on,
 * and a failed load starts a routine that loads again after a growing wait. A successful load sets
 * the retry count back to zero. Clicks and leaving the app set the shared flag that
 * AppOpenAdManager reads on the next return.
 */
#include "sdk/mediation/Banner.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "sdk/mediation/AdServices.h"
#include "sdk/mediation/MediationManager.h"

#include <algorithm>
#include <cmath>

namespace sdk {

void Banner::Setup(MediationManager& owner) {
    manager = &owner;
    AdLog("Initialize BannerAds");
    // Has to be set before the ShowBanner call below, which does nothing until then.
    _isInit = true;
    LoadBanner();
    ShowBanner(false);
}

void Banner::LoadBanner() {
    if (manager) {
        manager->Sdk().LoadBanner();
    }
}

void Banner::ShowBanner(bool isEnable) {
    if (!_isInit) {
        return;
    }
    isShowing = isEnable;
    if (isEnable) {
        manager->Sdk().DisplayBanner();
    } else {
        manager->Sdk().HideBanner();
    }
}

void Banner::OnLoaded(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo BannerOnAdLoadedEvent adInfo: " + info.adNetwork);
    _retryAttempt = 0;
}

engine::Routine Banner::LoadAfter(double seconds) {
    co_await engine::WaitSeconds(seconds);
    LoadBanner();
}

void Banner::OnLoadFailed(const std::string& error) {
    AdLog("===> IronSource: AdInfo BannerOnAdLoadFailedEvent adError: " + error);
    _retryAttempt += 1;
    // Waits 2, 4, 8, 16, 32 and then 64 seconds: the exponent stops at 6 while the count goes on.
    engine::StartRoutine(*this, LoadAfter(std::pow(2.0, std::min(6, _retryAttempt))));
}

void Banner::OnClicked(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo BannerOnAdClickedEvent adInfo: " + info.adNetwork);
    MediationManager::IsSkipResumeAds = true;
}

void Banner::OnLeftApplication(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo BannerOnAdLeftApplicationEvent " + info.adNetwork);
    MediationManager::IsSkipResumeAds = true;
}

} // namespace sdk
