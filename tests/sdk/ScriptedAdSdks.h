/*
 * Stands in for the two advert services so that tests decide when and how each request is
 * answered. The mediation side counts requests and stays silent until a test calls the stored
 * listener. The app-open side keeps the callbacks it is given: loads queue up in pendingLoads and
 * AnswerLoad completes them oldest first, while RaiseAppState passes app state changes to the
 * subscribers. Nothing completes by itself, so a test that forgets to answer leaves the request
 * pending.
 */
#pragma once

#include "engine/core/Event.h"
#include "sdk/services/ads/AppOpenSdk.h"
#include "sdk/services/ads/MediationSdk.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A mediation service driven by the test: it records what it was asked and answers only when
// the test raises an event through its listener.
class ScriptedMediationSdk : public sdk::MediationSdk {
public:
    // Null until SetListener is called, and not owned here. Tests call straight through it, so the
    // manager has to be set up first.
    sdk::MediationSdkListener* listener = nullptr;
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    int interstitialLoads = 0, interstitialShows = 0, rewardedShows = 0, bannerLoads = 0;
    int bannerDisplays = 0, bannerHides = 0;
    std::string appKey;

    void SetListener(sdk::MediationSdkListener* value) override { listener = value; }
    std::string Version() const override { return "scripted"; }
    void Init(const std::string& key) override { appKey = key; }
    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override { ++interstitialShows; }
    bool IsRewardedAvailable() const override { return rewardedAvailable; }
    void ShowRewarded() override { ++rewardedShows; }
    void LoadBanner() override { ++bannerLoads; }
    void DisplayBanner() override { ++bannerDisplays; }
    void HideBanner() override { ++bannerHides; }
    void SetAppPaused(bool) override {}

    sdk::AdInfo Info(const char* unit = "interstitial") const {
        return {"scripted", "card", "1", unit};
    }
};

// One scripted app-open advert.
class ScriptedAppOpenAd : public sdk::AppOpenAd {
public:
    bool canShow = true;
    bool destroyed = false;
    int shows = 0;
    bool CanShowAd() const override { return canShow && !destroyed; }
    void Show() override { ++shows; }
    void Destroy() override { destroyed = true; }
    sdk::AppOpenResponseInfo ResponseInfo() const override { return {"src-1", "scripted"}; }
};

// A mobile-ads service whose loads wait until the test answers them.
class ScriptedAppOpenSdk : public sdk::AppOpenSdk {
public:
    std::vector<LoadDone> pendingLoads;
    // Holds one callback only: a second Initialize replaces the first. The test has to call it for
    // the initialisation to finish.
    std::function<void()> pendingInit;
    int loads = 0;

    void Initialize(std::function<void()> done) override { pendingInit = std::move(done); }
    void LoadAppOpenAd(const std::string&, LoadDone done) override {
        ++loads;
        pendingLoads.push_back(std::move(done));
    }
    engine::Connection SubscribeAppState(std::function<void(sdk::AppState)> handler) override {
        return appState.Subscribe(std::move(handler));
    }

    // Answers the oldest pending load with a fresh advert (returned) or an error.
    std::shared_ptr<ScriptedAppOpenAd> AnswerLoad(bool fill = true) {
        // There must be a pending load, because front() on an empty vector is undefined. The
        // callback is moved out and erased before it is called, so that it can request another
        // load without disturbing this one.
        auto done = std::move(pendingLoads.front());
        pendingLoads.erase(pendingLoads.begin());
        std::shared_ptr<ScriptedAppOpenAd> ad;
        if (fill) {
            ad = std::make_shared<ScriptedAppOpenAd>();
        }
        // Without a fill the callback gets a null advert together with the error text, and the
        // caller of AnswerLoad gets null too.
        done(ad, fill ? "" : "no fill");
        return ad;
    }
    void RaiseAppState(sdk::AppState state) { appState.Raise(state); }

private:
    engine::Event<ScriptedAppOpenSdk, sdk::AppState> appState;
};

} // namespace testsupport
