#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "sdk/mediation/AdServices.h"
#include "sdk/services/ads/MediationSdk.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sdk {

class Banner;
class Interstitials;
class Rewarded;

// The mediated adverts: starts the mediation service once the ad gate opens, owns the
// interstitial, rewarded and banner units on its object, keeps the "an advert is on screen"
// state (time scale 0 while it is) and turns each paid impression into an "ad_impression"
// event and an attribution revenue record. Lives across scene loads.
class MediationManager : public engine::Component, public MediationSdkListener {
public:
    static inline bool IsShowingAds = false;
    static inline bool IsInitialize = false;
    static inline bool IsSkipResumeAds = false;
    // Raised whenever IsShowingAds changes, with the new value.
    static inline engine::Event<MediationManager, bool> onAdsStateChange;

    static constexpr const char* AD_PLATFORM = "house_ads";

    MediationManager();
    ~MediationManager() override;
    static MediationManager* Instance();
    // Builds the manager and its units on a persistent object, over `sdk`.
    static MediationManager& Create(std::shared_ptr<MediationSdk> sdk);

    bool showBanner = true;
    bool isInterstitialAds = true;
    std::string APP_KEY = "house-ads-app";
    std::vector<AnalyticsParameters> _listTempImpressionData;

    void Init();
    void ShowInterstitials(bool isResume, std::function<void(bool)> callBack);
    void ShowRewarded(std::function<void(bool)> callBack);
    bool CanShowInterstitials() const;
    bool IsRewardedAvailable() const;
    void ShowBanner(bool isEnable);
    bool IsShowBanner() const;
    void LoadBanner();
    static void ToggleIsShowingAds(bool isShowing);

    MediationSdk& Sdk() { return *sdk; }
    Interstitials* InterAd() const { return _interAd; }
    Rewarded* RewardAd() const { return _rewardAd; }
    Banner* BannerAd() const { return _bannerAd; }

    // MediationSdkListener: the service's events, handed to the units.
    void OnInitCompleted() override;
    void OnImpressionData(const ImpressionData& data) override;
    void OnInterstitialReady(const AdInfo& info) override;
    void OnInterstitialLoadFailed(const std::string& error) override;
    void OnInterstitialOpened(const AdInfo& info) override;
    void OnInterstitialShowSucceeded(const AdInfo& info) override;
    void OnInterstitialShowFailed(const std::string& error, const AdInfo& info) override;
    void OnInterstitialClicked(const AdInfo& info) override;
    void OnInterstitialClosed(const AdInfo& info) override;
    void OnRewardedOpened(const AdInfo& info) override;
    void OnRewardedClosed(const AdInfo& info) override;
    void OnRewardedAvailable(const AdInfo& info) override;
    void OnRewardedUnavailable() override;
    void OnRewardedShowFailed(const std::string& error, const AdInfo& info) override;
    void OnRewardedRewarded(const AdInfo& info) override;
    void OnRewardedClicked(const AdInfo& info) override;
    void OnBannerLoaded(const AdInfo& info) override;
    void OnBannerLoadFailed(const std::string& error) override;
    void OnBannerClicked(const AdInfo& info) override;
    void OnBannerScreenPresented(const AdInfo& info) override;
    void OnBannerScreenDismissed(const AdInfo& info) override;
    void OnBannerLeftApplication(const AdInfo& info) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void OnFirebaseInitSuccess();
    void SendImpression(const AnalyticsParameters& params);

    std::shared_ptr<MediationSdk> sdk;
    Interstitials* _interAd = nullptr; // components on this object
    Rewarded* _rewardAd = nullptr;
    Banner* _bannerAd = nullptr;
    engine::Connection firebaseConnection, focusConnection;
};

} // namespace sdk
