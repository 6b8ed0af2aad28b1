/*
 * Wires one mediation service to three advert units and to analytics. Create builds the object;
 * Init then registers this class as the service's listener, starts the service and sets up the
 * rewarded unit, while the banner and interstitial units wait for OnInitCompleted. After that,
 * show requests go out through the units, and the service's events come back through the listener
 * methods to the same units. The flags and the instance slot are static, shared by the whole
 * program, so a new manager resets them.
 */
#include "sdk/mediation/MediationManager.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/AppEvents.h"
#include "sdk/mediation/Banner.h"
#include "sdk/mediation/Interstitials.h"
#include "sdk/mediation/Rewarded.h"

#include <sstream>

namespace sdk {

namespace {

// Returns a reference to the pointer, so the constructor and destructor can assign through it. The
// slot owns nothing; the manager's object does.
MediationManager*& Slot() {
    static MediationManager* instance = nullptr;
    return instance;
}

// Shortens a number for the log: a stream keeps six significant digits, so 0.0123456789 reads
// 0.0123457 and 0.000012 reads 1.2e-05. Analytics gets the full double.
std::string Text(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

MediationManager::MediationManager() {
    // The latest manager wins the slot, even if an earlier one still exists.
    Slot() = this;
    // A new manager starts a new run of the flags (a new engine in tests).
    IsShowingAds = false;
    IsInitialize = false;
    IsSkipResumeAds = false;
}

MediationManager::~MediationManager() {
    // A manager that was already replaced must leave the slot and the flags alone, as they belong
    // to its successor.
    if (Slot() == this) {
        Slot() = nullptr;
        IsShowingAds = false;
        IsInitialize = false;
    }
}

MediationManager* MediationManager::Instance() {
    return Slot();
}

MediationManager& MediationManager::Create(std::shared_ptr<MediationSdk> service) {
    auto& object = engine::GameObject::Create("MediationManager");
    engine::GameObject::DontDestroyOnLoad(object);
    // The units go on before the manager, so its Awake can find them with GetComponent.
    object.AddComponent<Interstitials>();
    object.AddComponent<Rewarded>();
    object.AddComponent<Banner>();
    auto& manager = object.AddComponent<MediationManager>();
    manager.sdk = std::move(service);
    manager._interAd = object.GetComponent<Interstitials>();
    manager._rewardAd = object.GetComponent<Rewarded>();
    manager._bannerAd = object.GetComponent<Banner>();
    return manager;
}

void MediationManager::Awake() {
    _interAd = gameObject().GetComponent<Interstitials>();
    _rewardAd = gameObject().GetComponent<Rewarded>();
    _bannerAd = gameObject().GetComponent<Banner>();
    focusConnection = engine::AppEvents::Current().onFocus.Subscribe([this](bool focused) {
        // The subscription is made in Awake, while Create hands over the service only after
        // AddComponent, so a focus change may come with no service yet.
        if (sdk) {
            sdk->SetAppPaused(!focused);
        }
    });
}

void MediationManager::OnDestroy() {
    if (sdk) {
        // The service is shared and may outlive this object; without this it would keep calling a
        // destroyed listener.
        sdk->SetListener(nullptr);
    }
    firebaseConnection.Disconnect();
    focusConnection.Disconnect();
}

// Starts the service once; later calls return at once. Needs the service and the rewarded unit in
// place, as both are used without a null check.
void MediationManager::Init() {
    if (IsInitialize) {
        return;
    }
    IsInitialize = true;
    IsSkipResumeAds = true;
    firebaseConnection =
        AdServices::Current().onAnalyticsReady([this] { OnFirebaseInitSuccess(); });
    // Registered before Init, so events the service raises during its own start are not missed.
    sdk->SetListener(this);
    AdLog("Initialize Mediation");
    AdLog("Mediation SDK version " + sdk->Version());
    AdLog("IronSource: IronSource.Agent.init");
    sdk->Init(APP_KEY);
    _rewardAd->Setup(*this);
}

// The two switches are read here, not in Init, so they can still be changed until the service
// reports that it is ready. A unit switched off is never set up from here.
void MediationManager::OnInitCompleted() {
    AdLog("Mediation initialisation completed");
    if (showBanner) {
        _bannerAd->Setup(*this);
    }
    if (isInterstitialAds) {
        _interAd->Setup(*this);
    }
}

void MediationManager::ShowInterstitials(bool isResume, std::function<void(bool)> callBack) {
    _interAd->ShowInterstitial(isResume, std::move(callBack));
}

void MediationManager::ShowRewarded(std::function<void(bool)> callBack) {
    _rewardAd->ShowRewarded(std::move(callBack));
}

// Asks the service directly, not the unit. IsInitialize comes first, so the service is not queried
// before Init has run.
bool MediationManager::CanShowInterstitials() const {
    return IsInitialize && sdk && sdk->IsInterstitialReady();
}

bool MediationManager::IsRewardedAvailable() const {
    return IsInitialize && sdk && sdk->IsRewardedAvailable();
}

void MediationManager::ShowBanner(bool isEnable) {
    _bannerAd->ShowBanner(isEnable);
}

bool MediationManager::IsShowBanner() const {
    return _bannerAd->IsShowing();
}

void MediationManager::LoadBanner() {
    _bannerAd->LoadBanner();
}

// Static, so units can call it without a manager pointer. A repeated value stops here, so a second
// "false" after a failed or closed advert neither sets the time scale again nor raises the event
// twice.
void MediationManager::ToggleIsShowingAds(bool isShowing) {
    if (isShowing == IsShowingAds) {
        return;
    }
    IsShowingAds = isShowing;
    // With no engine running there is no time scale to set, but the flag and the event still
    // change.
    if (engine::Engine::TryCurrent()) {
        engine::Time::SetTimeScale(isShowing ? 0 : 1);
    }
    onAdsStateChange.Raise(isShowing);
}

// --- revenue -----------------------------------------------------------------------------------

void MediationManager::OnImpressionData(const ImpressionData& data) {
    // Tests whether an amount is present, not its size: a reported revenue of 0 is still sent.
    if (!data.revenue) {
        AdLog("impression without a revenue amount from " + data.info.adNetwork + "; not sent");
        return;
    }
    AnalyticsParameters params{
        {"ad_platform", std::string(AD_PLATFORM)}, {"ad_source", data.info.adNetwork},
        {"ad_unit_name", data.info.instanceName},  {"ad_format", data.info.adUnit},
        {"currency", std::string("USD")},          {"value", *data.revenue}};
    AdServices& services = AdServices::Current();
    if (services.analyticsReady()) {
        SendImpression(params);
    } else {
        // Only the analytics event waits for analytics to start; the attribution record below goes
        // out at once either way.
        _listTempImpressionData.push_back(params);
    }
    AdRevenueRecord record{data.info.adNetwork,
                           AD_PLATFORM,
                           *data.revenue,
                           "USD",
                           {{"ad_unit", data.info.instanceId}}};
    services.logAdRevenue(record);
    AdLog("==> Log ads revenue: NetworkName: " + data.info.adNetwork +
          " - NetworkType: " + AD_PLATFORM + " - Revenue: " + Text(*data.revenue) +
          " - Currency: USD - Dictionary: {ad_unit: " + data.info.instanceId + "}");
}

void MediationManager::SendImpression(const AnalyticsParameters& params) {
    AdServices::Current().logEvent("ad_impression", params);
}

void MediationManager::OnFirebaseInitSuccess() {
    std::vector<AnalyticsParameters> queued;
    // Emptied before sending, so the loop walks a list nobody else can change and each queued
    // impression goes out once, in the order it came.
    queued.swap(_listTempImpressionData);
    for (const auto& params : queued) {
        SendImpression(params);
    }
}

// --- service events, handed to the units ---------------------------------------------------

void MediationManager::OnInterstitialReady(const AdInfo& info) {
    _interAd->OnReady(info);
}
void MediationManager::OnInterstitialLoadFailed(const std::string& error) {
    _interAd->OnLoadFailed(error);
}
void MediationManager::OnInterstitialOpened(const AdInfo& info) {
    _interAd->OnOpened(info);
}
void MediationManager::OnInterstitialShowSucceeded(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo InterstitialOnAdShowSucceededEvent adInfo: " + info.adNetwork);
}
void MediationManager::OnInterstitialShowFailed(const std::string& error, const AdInfo& info) {
    _interAd->OnShowFailed(error, info);
}
void MediationManager::OnInterstitialClicked(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo InterstitialOnAdClickedEvent adInfo: " + info.adNetwork);
}
void MediationManager::OnInterstitialClosed(const AdInfo& info) {
    _interAd->OnClosed(info);
}
void MediationManager::OnRewardedOpened(const AdInfo& info) {
    // A rewarded advert also locks the interstitial unit's timer while it is open; the close below
    // lifts the lock. Both are done before the rewarded unit hears of the event.
    _interAd->IsLockTimer = true;
    _rewardAd->OnOpened(info);
}
void MediationManager::OnRewardedClosed(const AdInfo& info) {
    _interAd->IsLockTimer = false;
    _rewardAd->OnClosed(info);
}
void MediationManager::OnRewardedAvailable(const AdInfo& info) {
    _rewardAd->OnAvailable(info);
}
void MediationManager::OnRewardedUnavailable() {
    _rewardAd->OnUnavailable();
}
void MediationManager::OnRewardedShowFailed(const std::string& error, const AdInfo& info) {
    _rewardAd->OnShowFailed(error, info);
}
void MediationManager::OnRewardedRewarded(const AdInfo& info) {
    _rewardAd->OnRewarded(info);
}
void MediationManager::OnRewardedClicked(const AdInfo& info) {
    _rewardAd->OnClicked(info);
}
void MediationManager::OnBannerLoaded(const AdInfo& info) {
    _bannerAd->OnLoaded(info);
}
void MediationManager::OnBannerLoadFailed(const std::string& error) {
    _bannerAd->OnLoadFailed(error);
}
void MediationManager::OnBannerClicked(const AdInfo& info) {
    _bannerAd->OnClicked(info);
}
void MediationManager::OnBannerScreenPresented(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo BannerOnAdScreenPresentedEvent adInfo: " + info.adNetwork);
}
void MediationManager::OnBannerScreenDismissed(const AdInfo& info) {
    AdLog("===> IronSource: AdInfo BannerOnAdScreenDismissedEvent adInfo: " + info.adNetwork);
}
void MediationManager::OnBannerLeftApplication(const AdInfo& info) {
    _bannerAd->OnLeftApplication(info);
}

} // namespace sdk
