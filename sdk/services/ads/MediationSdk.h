#pragma once

#include <optional>
#include <string>

namespace sdk {

// Which advert an event is about, as the mediation service names it.
struct AdInfo {
    std::string adNetwork;    // the network that served it ("house")
    std::string instanceName; // the creative's name
    std::string instanceId;
    std::string adUnit; // "interstitial", "rewarded_video", "banner"
};

// A paid impression. The revenue is in US dollars; a service may leave it out.
struct ImpressionData {
    AdInfo info;
    std::optional<double> revenue;
};

// What the mediation service tells its user. Every call comes on the main thread, between or
// inside frames, never from inside a call the user is making to the service.
class MediationSdkListener {
public:
    virtual ~MediationSdkListener() = default;

    virtual void OnInitCompleted() {}
    virtual void OnImpressionData(const ImpressionData&) {}

    virtual void OnInterstitialReady(const AdInfo&) {}
    virtual void OnInterstitialLoadFailed(const std::string& error) = 0;
    virtual void OnInterstitialOpened(const AdInfo&) {}
    virtual void OnInterstitialShowSucceeded(const AdInfo&) {}
    virtual void OnInterstitialShowFailed(const std::string& error, const AdInfo&) = 0;
    virtual void OnInterstitialClicked(const AdInfo&) {}
    virtual void OnInterstitialClosed(const AdInfo&) = 0;

    virtual void OnRewardedOpened(const AdInfo&) {}
    virtual void OnRewardedClosed(const AdInfo&) = 0;
    virtual void OnRewardedAvailable(const AdInfo&) {}
    virtual void OnRewardedUnavailable() {}
    virtual void OnRewardedShowFailed(const std::string& error, const AdInfo&) = 0;
    virtual void OnRewardedRewarded(const AdInfo&) = 0;
    virtual void OnRewardedClicked(const AdInfo&) {}

    virtual void OnBannerLoaded(const AdInfo&) {}
    virtual void OnBannerLoadFailed(const std::string& error) = 0;
    virtual void OnBannerClicked(const AdInfo&) {}
    virtual void OnBannerScreenPresented(const AdInfo&) {}
    virtual void OnBannerScreenDismissed(const AdInfo&) {}
    virtual void OnBannerLeftApplication(const AdInfo&) {}
};

// The ad-mediation service: interstitial, rewarded and banner adverts. Rewarded adverts load
// by themselves once the service is initialised; interstitials and banners load when asked.
class MediationSdk {
public:
    virtual ~MediationSdk() = default;

    // The listener must outlive the service's use, or be replaced with null first.
    virtual void SetListener(MediationSdkListener* listener) = 0;
    virtual std::string Version() const = 0;
    // Reports OnInitCompleted when ready.
    virtual void Init(const std::string& appKey) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedAvailable() const = 0;
    virtual void ShowRewarded() = 0;

    // A banner strip along the bottom of the screen, loaded hidden.
    virtual void LoadBanner() = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;

    // The app went to the background (true) or came back (false).
    virtual void SetAppPaused(bool paused) = 0;
};

} // namespace sdk
