#pragma once

#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "engine/resources/Resources.h"
#include "sdk/services/ads/AdNetworkSettings.h"
#include "sdk/services/ads/AppOpenSdk.h"
#include "sdk/services/ads/HouseAdCreatives.h"
#include "sdk/services/ads/HouseAdView.h"
#include "sdk/services/ads/MediationSdk.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace engine {
class Sprite;
class Texture;
} // namespace engine

namespace sdk {

// Our own advert network, standing in for the mediation and mobile-ads services on a desktop.
// Its units load (taking a while, and failing to fill now and then), go stale, and show one of
// our creatives through the HouseAdView. A creative's picture is decoded while the unit loads;
// a creative without a picture is dropped with a logged error, and a unit with no creative left
// reports no fill. Events reach the listeners in the view's next frame, never inside a call.
// Made with Create, because the app-open adverts it hands out point back at it.
class HouseAdNetwork : public MediationSdk,
                       public AppOpenSdk,
                       public std::enable_shared_from_this<HouseAdNetwork> {
public:
    static constexpr const char* NETWORK_NAME = "house";
    // An app-open advert the network itself stops offering after this long.
    static constexpr double APP_OPEN_SHELF_SECONDS = 5 * 3600;

    static std::shared_ptr<HouseAdNetwork>
    Create(AdNetworkSettings settings, std::vector<HouseAdCreative> creatives, unsigned seed);
    ~HouseAdNetwork() override;

    // The view that shows the adverts and ticks the network each frame; also listens to the
    // app's pause and quit. Without a view every show fails.
    void AttachView(HouseAdView& view);
    HouseAdView* View() const { return view.Get(); }
    // Advances the network's clock by `realSeconds` and delivers the events due.
    void Tick(double realSeconds);

    const AdNetworkSettings& Settings() const { return settings; }
    int Impressions() const { return impressions; }
    int Clicks() const { return clicks; }

    // MediationSdk.
    void SetListener(MediationSdkListener* value) override { listener = value; }
    std::string Version() const override { return "house-ads 1.0"; }
    void Init(const std::string& appKey) override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() const override;
    void ShowInterstitial() override;
    bool IsRewardedAvailable() const override;
    void ShowRewarded() override;
    void LoadBanner() override;
    void DisplayBanner() override;
    void HideBanner() override;
    void SetAppPaused(bool paused) override;

    // AppOpenSdk.
    void Initialize(std::function<void()> done) override;
    void LoadAppOpenAd(const std::string& unitId, LoadDone done) override;
    engine::Connection SubscribeAppState(std::function<void(AppState)> handler) override;

private:
    class HouseAppOpenAd;
    enum class UnitState { Idle, Loading, Loaded, Showing };
    struct Unit {
        const char* format = "";
        UnitState state = UnitState::Idle;
        double wait = 0;    // load time left, or the rewarded unit's retry delay
        bool fills = false; // this load will get an advert
        int creative = -1;
        engine::LoadTask<engine::Texture> picture;
        std::shared_ptr<engine::Sprite> sprite;
        double loadedAt = 0;
        int failures = 0;
        bool retrying = false;
    };
    struct AppOpenLoad {
        Unit unit;
        LoadDone done;
    };

    HouseAdNetwork(AdNetworkSettings settings, std::vector<HouseAdCreative> creatives,
                   unsigned seed);
    double Random();
    std::function<void()> Guard(std::function<void()> action);
    void Post(std::function<void()> event);
    void DeliverPosted();
    void BeginLoad(Unit& unit);
    // Moves a loading unit on; true when it has finished (loaded or failed, per `error`).
    bool AdvanceLoad(Unit& unit, double dt, std::string& error);
    bool PickCreative(Unit& unit);
    void TickMediation(double dt);
    void TickAppOpen(double dt);
    void ExpireStale(Unit& unit);
    AdInfo InfoOf(const Unit& unit) const;
    void Impression(const Unit& unit, double low, double high);
    bool FailsToShow(const char* format, std::string& error);
    void ShowCard(Unit& unit, HouseAdKind kind, std::function<void()> onClick,
                  std::function<void()> onReward, std::function<void()> onClose);
    void ShowAppOpen(const std::shared_ptr<HouseAppOpenAd>& ad);
    void ShowBannerNow();
    void OnQuit();

    AdNetworkSettings settings;
    std::vector<HouseAdCreative> creatives;
    std::vector<bool> unusable; // creatives whose picture failed to load
    std::mt19937 rng;
    double clock = 0;
    MediationSdkListener* listener = nullptr;
    engine::Ref<HouseAdView> view;
    bool initialised = false;
    bool bannerWanted = false;
    bool bannerCounted = false;
    int impressions = 0;
    int clicks = 0;
    Unit interstitial{"interstitial"}, rewarded{"rewarded_video"}, banner{"banner"};
    std::vector<AppOpenLoad> appOpenLoads;
    std::vector<std::function<void()>> posted;
    engine::Event<HouseAdNetwork, AppState> appState;
    std::vector<engine::Connection> appConnections;
};

} // namespace sdk
