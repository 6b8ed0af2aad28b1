#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "sdk/mediation/AdServices.h"
#include "sdk/services/ads/AppOpenSdk.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sdk {

// Keeps one app-open advert loaded (fresh for 4 hours) and shows it at start-up, when the
// loading screen asks, and on return to the app under the remote switches; on return it may
// use a resume interstitial behind the advert cover instead. Lives across scene loads.
class AppOpenAdManager : public engine::Component {
public:
    static constexpr std::int64_t SHELF_LIFE_SECONDS = 4 * 3600;
    static constexpr double RESUME_CHECK_SECONDS = 0.5;

    AppOpenAdManager();
    ~AppOpenAdManager() override;
    static AppOpenAdManager* Instance();
    // Builds the manager on a persistent object, over `sdk`.
    static AppOpenAdManager& Create(std::shared_ptr<AppOpenSdk> sdk);

    std::string AndroidUnitID = "ca-app-pub-0000000000000000/0000000000";
    std::string IOSUnitID = "ca-app-pub-0000000000000000/0000000000";
    bool isAndroid = true;
    bool StopLoopLoadAOA = false;

    // The game's answers the manager needs (installed by the game; defaults: first open, and
    // the tutorial done).
    static inline std::function<int()> appOpenCount = [] { return 1; };
    static inline std::function<bool()> canOpenAdResume = [] { return true; };

    engine::Event<AppOpenAdManager> OnAdOpenedEvent;
    engine::Event<AppOpenAdManager> OnAdClosedEvent;

    void Init();
    void Load();
    bool CanShowAd() const;
    bool IsAdAvailable() const;
    bool IsAdTimeValid() const;
    bool HasInit() const { return hasInit; }
    bool HoldsAd() const { return static_cast<bool>(appOpenAd); }
    std::int64_t ExpireTime() const { return expireTime; }
    // Shows the held advert if the start-up rules allow it.
    void ShowAppOpenAd();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void LoadAppOpenAd();
    void OnLoaded(std::shared_ptr<AppOpenAd> ad, const std::string& error);
    void RegisterHandlers(AppOpenAd& ad);
    void OnAppStateChanged(AppState state);
    engine::Routine ResumeCheckLater();
    void ResumeCheck();
    void ReportRevenue(std::int64_t valueMicros, const std::string& currency);
    engine::Routine ResendImpression(AnalyticsParameters params, double delay);

    std::shared_ptr<AppOpenSdk> sdk;
    std::shared_ptr<AppOpenAd> appOpenAd;
    std::int64_t expireTime = 0; // device clock, Unix seconds
    bool hasInit = false;
    int loadSerial = 0; // a load whose answer comes after a newer load began is dropped
    engine::Connection appStateConnection, coverConnection;
};

} // namespace sdk
