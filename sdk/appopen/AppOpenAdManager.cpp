/*
 * Keeps one app-open advert in hand and decides when to show it. Create hands over the SDK before
 * the object is activated; Init then starts the SDK and the first load, and a load's answer passes
 * a serial check before OnLoaded stores the advert and wires its handlers. Those handlers keep the
 * shared showing flag, start the next load after a close or a failed show, and raise the events. A
 * return to the foreground leads to ResumeCheck after a short wait, and a paid event goes to both
 * analytics and attribution.
 */
#include "sdk/appopen/AppOpenAdManager.h"

#include "engine/base/DeviceClock.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "sdk/mediation/AdCover.h"
#include "sdk/mediation/MediationManager.h"

#include <sstream>

namespace sdk {

namespace {

// Returns the pointer by reference so that the constructor and destructor can write it; it is null
// until a first manager is built.
AppOpenAdManager*& Slot() {
    static AppOpenAdManager* instance = nullptr;
    return instance;
}

std::int64_t Now() {
    return engine::DeviceClock::Current().NowUnix();
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// A stream prints six significant digits by default and turns to an exponent for very small
// values: 1234.5678 becomes 1234.57 and 0.000012 becomes 1.2e-05.
std::string Text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

AppOpenAdManager::AppOpenAdManager() {
    Slot() = this;
}

AppOpenAdManager::~AppOpenAdManager() {
    // The newest manager takes the slot over, so an older one destroyed later must leave it alone.
    if (Slot() == this) {
        Slot() = nullptr;
    }
}

AppOpenAdManager* AppOpenAdManager::Instance() {
    return Slot();
}

AppOpenAdManager& AppOpenAdManager::Create(std::shared_ptr<AppOpenSdk> service) {
    // The object starts inactive so that `sdk` is in place before SetActive. Awake subscribes to
    // the app state only if it finds `sdk` set, and it does not try again later.
    auto& object = engine::GameObject::Create("AppOpenAdManager", nullptr, nullptr, false);
    auto& manager = object.AddComponent<AppOpenAdManager>();
    manager.sdk = std::move(service);
    object.SetActive(true);
    engine::GameObject::DontDestroyOnLoad(object);
    return manager;
}

void AppOpenAdManager::Awake() {
    if (sdk) {
        appStateConnection =
            sdk->SubscribeAppState([this](AppState state) { OnAppStateChanged(state); });
    }
}

void AppOpenAdManager::Start() {
    // OnAdClosedEvent is raised after a failed show as well as after a close, so the cover is
    // taken down on both paths.
    coverConnection = OnAdClosedEvent.Subscribe([] { AdCover::Close(); });
}

void AppOpenAdManager::OnDestroy() {
    appStateConnection.Disconnect();
    coverConnection.Disconnect();
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
}

void AppOpenAdManager::Init() {
    // Records that Init was called, not that the SDK has answered. From here on app-state changes
    // are acted on, even while the first advert is still loading.
    hasInit = true;
    AdLog(" AOA: Initializing");
    engine::Ref<AppOpenAdManager> self(this);
    sdk->Initialize([self] {
        if (self) {
            AdLog(" AOA: MobileAds SDK is initialized");
            self->LoadAppOpenAd();
        }
    });
}

void AppOpenAdManager::Load() {
    if (hasInit && CanShowAd()) {
        return;
    }
    LoadAppOpenAd();
}

void AppOpenAdManager::LoadAppOpenAd() {
    // The old advert goes before the new request is made, so none is held until the answer comes,
    // and CanShowAd and IsAdAvailable both give false in between.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    AdLog(" AOA: Loading the app open ad.");
    // Each load takes the next number and its answer carries a copy. If load 3 starts before load
    // 2 has answered, loadSerial is 3, so the answer numbered 2 fails the comparison below and its
    // advert is destroyed.
    int serial = ++loadSerial;
    engine::Ref<AppOpenAdManager> self(this);
    sdk->LoadAppOpenAd(isAndroid ? AndroidUnitID : IOSUnitID,
                       [self, serial](std::shared_ptr<AppOpenAd> ad, const std::string& error) {
                           // With the manager gone nobody is left to hold the delivered advert, so
                           // it is destroyed here.
                           if (!self) {
                               if (ad) {
                                   ad->Destroy();
                               }
                               return;
                           }
                           if (serial != self->loadSerial) {
                               if (ad) {
                                   ad->Destroy(); // a newer load is under way
                               }
                               return;
                           }
                           self->OnLoaded(std::move(ad), error);
                       });
}

void AppOpenAdManager::OnLoaded(std::shared_ptr<AppOpenAd> ad, const std::string& error) {
    if (ad && error.empty()) {
        engine::Log::Warning("!===> AOA: App open ad loaded with response : " +
                             ad->ResponseInfo().Describe());
        // The shelf life runs from the answer, not from the request: an advert that arrives at
        // second 1,000,000 expires at 1,014,400, since 4 * 3600 is 14,400.
        expireTime = Now() + SHELF_LIFE_SECONDS;
        appOpenAd = std::move(ad);
        // The advert is stored before its handlers are set because ReportRevenue reads the
        // advert's source from appOpenAd, not from the handler's arguments.
        RegisterHandlers(*appOpenAd);
        return;
    }
    AdLog("app open ad failed to load an ad with error : " + error);
    // The flag is read after each failure, so setting it does not cancel the load under way; it
    // only keeps a failure from starting another.
    if (!StopLoopLoadAOA) {
        AdLog("reload open ad");
        LoadAppOpenAd();
    }
}

void AppOpenAdManager::RegisterHandlers(AppOpenAd& ad) {
    engine::Ref<AppOpenAdManager> self(this);
    ad.onAdPaid = [self](std::int64_t micros, const std::string& currency) {
        if (self) {
            self->ReportRevenue(micros, currency);
            AdLog("!===> AOA: App open ad paid " + std::to_string(micros) + " " + currency + ".");
        }
    };
    ad.onAdImpressionRecorded = [] { AdLog(" AOA: App open ad recorded an impression."); };
    ad.onAdClicked = [] { AdLog(" AOA: App open ad was clicked."); };
    ad.onAdFullScreenContentOpened = [self] {
        if (self) {
            AdLog(" AOA: App open ad full screen content opened.");
            MediationManager::ToggleIsShowingAds(true);
            self->OnAdOpenedEvent.Raise();
        }
    };
    ad.onAdFullScreenContentClosed = [self] {
        if (self) {
            AdLog(" AOA: App open ad full screen content closed.");
            MediationManager::ToggleIsShowingAds(false);
            self->LoadAppOpenAd();
            self->OnAdClosedEvent.Raise();
        }
    };
    ad.onAdFullScreenContentFailed = [self](const std::string& error) {
        if (self) {
            engine::Log::Warning(
                "!===> AOA: App open ad failed to open full screen content with error : " + error);
            MediationManager::ToggleIsShowingAds(false);
            self->LoadAppOpenAd();
            self->OnAdClosedEvent.Raise();
        }
    };
}

// The SDK's own answer, once Init has been called. Shelf life is left to IsAdAvailable, which in
// turn does not look at hasInit, so a caller that needs both has to ask for both.
bool AppOpenAdManager::CanShowAd() const {
    return hasInit && appOpenAd && appOpenAd->CanShowAd();
}

bool AppOpenAdManager::IsAdAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd() && IsAdTimeValid();
}

// The comparison is strict, so an advert is already stale in the second it expires. Before the
// first successful load expireTime is 0, which also gives false.
bool AppOpenAdManager::IsAdTimeValid() const {
    return Now() < expireTime;
}

void AppOpenAdManager::ShowAppOpenAd() {
    if (!AdServices::ReadSwitch("show_open_ads", true)) {
        return;
    }
    // With the switch off, a count of 1 (the first opening) shows nothing, and from a count of 2
    // on this rule no longer holds the advert back.
    if (!AdServices::ReadSwitch("show_open_ads_first_open", false) && appOpenCount() <= 1) {
        return;
    }
    if (!IsAdAvailable() || !IsAdTimeValid() || !hasInit) {
        return;
    }
    if (appOpenAd && appOpenAd->CanShowAd()) {
        AdLog(" AOA: Showing app open ad.");
        appOpenAd->Show();
    }
}

// --- return to the app -------------------------------------------------------------------------

void AppOpenAdManager::OnAppStateChanged(AppState state) {
    if (!hasInit) {
        return;
    }
    AdLog(std::string(" AOA: App State changed to : ") + AppStateName(state));
    // Other states are only logged; coming back to the foreground is what starts a check.
    if (state == AppState::Foreground) {
        engine::StartRoutine(*this, ResumeCheckLater());
    }
}

engine::Routine AppOpenAdManager::ResumeCheckLater() {
    // The wait is in real time, so a time scale of 0 does not hold it up. ResumeCheck reads the
    // flags after it, so a banner click or an advert's close reported within that half second
    // still counts.
    co_await engine::WaitRealSeconds(RESUME_CHECK_SECONDS);
    ResumeCheck();
}

void AppOpenAdManager::ResumeCheck() {
    bool skip =
        MediationManager::IsShowingAds || MediationManager::IsSkipResumeAds || !canOpenAdResume();
    if (!skip && AdServices::ReadSwitch("resume_ads", true)) {
        // This switch chooses between two separate ways: on, only the app-open advert is
        // considered; off, only the interstitial.
        if (AdServices::ReadSwitch("show_open_ads_resume", false)) {
            engine::Log::Info(std::string("show resume: valid=") + TrueFalse(IsAdTimeValid()) +
                              ", available=" + TrueFalse(IsAdAvailable()) +
                              ", canshow=" + TrueFalse(CanShowAd()));
            if (IsAdAvailable() && IsAdTimeValid() && hasInit && appOpenAd->CanShowAd()) {
                appOpenAd->Show();
            } else {
                Load();
            }
        } else if (MediationManager* mediation = MediationManager::Instance()) {
            if (mediation->CanShowInterstitials()) {
                // The cover goes up before the interstitial is requested. It comes down again in
                // Interstitials::OnClosed or Interstitials::OnShowFailed.
                AdCover::Open();
                if (mediation->CanShowInterstitials()) {
                    mediation->ShowInterstitials(true, nullptr);
                }
            }
        }
    }
    // The skip is good for one return: the flag is cleared at the end of each check, whether or
    // not an advert was shown, so the check after it follows the normal rules again.
    MediationManager::IsSkipResumeAds = false;
}

// --- revenue -----------------------------------------------------------------------------------

void AppOpenAdManager::ReportRevenue(std::int64_t valueMicros, const std::string& currency) {
    // The value comes in millionths of the currency unit: 1,250,000 becomes 1.25.
    double value = static_cast<double>(valueMicros) / 1000000.0;
    // The payment report names no source, so it is read from the held advert. Without one, a
    // default-built info is sent and the value is still reported.
    AppOpenResponseInfo info = appOpenAd ? appOpenAd->ResponseInfo() : AppOpenResponseInfo{};
    AnalyticsParameters params{{"ad_platform", std::string("Admob")},
                               {"ad_source", info.adSourceName},
                               {"ad_unit_name", info.adSourceId},
                               {"ad_format", std::string("Open Ads")},
                               {"value", value},
                               {"currency", currency}};
    AdServices& services = AdServices::Current();
    if (services.analyticsReady()) {
        AdLog(" AOA: Firebase ready! SendAOA impression");
        services.logEvent("ad_impression", params);
    } else {
        // Only the analytics event waits for its service; the attribution record below is sent at
        // once either way.
        engine::StartRoutine(*this, ResendImpression(params, 2));
    }
    services.logAdRevenue({info.adSourceName,
                           "house_ads",
                           value,
                           currency,
                           {{"ad_platform", "Admob"},
                            {"ad_source", info.adSourceName},
                            {"ad_unit_name", info.adSourceId},
                            {"ad_format", "Open Ads"},
                            {"value", Text(value)},
                            {"currency", currency}}});
    AdLog(" AOA: Log adRevenue - adSourceName " + info.adSourceName + " - value " + Text(value) +
          " - currencyCode " + currency);
}

// The parameters are taken by value so that the coroutine keeps its own copy. A reference to
// ReportRevenue's local list would dangle after the first wait.
engine::Routine AppOpenAdManager::ResendImpression(AnalyticsParameters params, double delay) {
    for (;;) {
        AdLog(" AOA: analytics is not ready; the impression is sent again in " + Text(delay) +
              " s");
        co_await engine::WaitSeconds(delay);
        if (AdServices::Current().analyticsReady()) {
            AdLog(" AOA: Firebase ready! SendAOA impression");
            AdServices::Current().logEvent("ad_impression", params);
            co_return;
        }
        // The wait doubles without an upper limit: starting from 2, the tries come 2, 6, 14 and 30
        // seconds after the report. The loop ends with the first try that finds analytics ready,
        // so the event is sent once.
        delay *= 2;
    }
}

} // namespace sdk
