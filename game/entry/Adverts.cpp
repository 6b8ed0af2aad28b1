#include "game/entry/Adverts.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/device/AppEvents.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/entry/AdLoading.h"
#include "game/entry/EntryServices.h"
#include "game/entry/GameEntry.h"
#include "kit/gui/KitTooltipManager.h"
#include "kit/sdk/KitSDKUtils.h"
#include "sdk/appopen/AppOpenAdManager.h"
#include "sdk/mediation/AdServices.h"
#include "sdk/mediation/MediationAdPort.h"
#include "sdk/mediation/MediationManager.h"
#include "sdk/services/ads/HouseAdNetwork.h"
#include "sdk/services/ads/HouseAdView.h"

namespace game {

namespace {

void Tooltip(const std::string& text) {
    if (kit::KitTooltipManager* tooltips = kit::KitTooltipManager::Instance()) {
        tooltips->Show(text, 3);
    }
}

// The keys that try the adverts while no screen of the game offers them yet.
class AdvertsDebugKeys : public engine::Component {
protected:
    void Awake() override {
        keys = engine::AppEvents::Current().onKey.Subscribe([](char key) { OnKey(key); });
    }
    bool WantsUpdate() const override { return false; }

private:
    static void OnKey(char key) {
        if (key == 'a') {
            kit::KitSDKUtils::OpenAdReward("debug", [](bool earned) {
                engine::Log::Info(std::string("adverts: debug reward ") +
                                  (earned ? "earned" : "not earned"));
                if (earned && GameData::Instance()) {
                    GameData::Instance()->AddHint(1);
                    Tooltip("Reward: +1 hint (" + std::to_string(GameData::Instance()->Hint()) +
                            " hints)");
                }
            });
        } else if (key == 'i') {
            kit::KitSDKUtils::OpenAdInterstitial(
                "debug", true, [] { engine::Log::Info("adverts: debug interstitial over"); });
        } else if (key == 'b') {
            if (auto* mediation = sdk::MediationManager::Instance()) {
                mediation->ShowBanner(!mediation->IsShowBanner());
            }
        }
    }
    engine::Connection keys;
};

// Every full-screen advert (interstitial, rewarded, app-open) pauses the game's sounds while it
// is up.
class AdvertsSoundPause : public engine::Component {
protected:
    void Awake() override {
        state = sdk::MediationManager::onAdsStateChange.Subscribe([](bool showing) {
            auto& services = sdk::AdServices::Current();
            showing ? services.pauseAllSound() : services.resumeAllSound();
        });
    }
    bool WantsUpdate() const override { return false; }

private:
    engine::Connection state;
};

sdk::AdNetworkSettings Settings(const std::string& mode) {
    auto chosen = sdk::AdNetworkSettings::ForMode(mode);
    if (!chosen) {
        engine::Log::Error("adverts: " + chosen.Error() + "; using the default mode");
        return {};
    }
    sdk::AdNetworkSettings settings = chosen.Value();
    if (mode == "default") {
        settings.ApplyRemote(
            [](const std::string& key) { return sdk::AdServices::Current().storedInt(key); });
    }
    return settings;
}

void StartAppOpen() {
    if (auto* appOpen = sdk::AppOpenAdManager::Instance()) {
        appOpen->Init();
    }
}

void StartMediation() {
    if (auto* mediation = sdk::MediationManager::Instance()) {
        mediation->Init();
    }
}

// The loading screen shows the app-open advert at start and waits for it to close.
void ConnectLoadingScreen() {
    EntryServices& entry = GameEntry::services;
    entry.onAppOpenClosed = [](std::function<void()> handler) {
        auto* appOpen = sdk::AppOpenAdManager::Instance();
        return appOpen ? appOpen->OnAdClosedEvent.Subscribe(std::move(handler))
                       : engine::Connection();
    };
    entry.canShowAppOpenAd = [] {
        auto* appOpen = sdk::AppOpenAdManager::Instance();
        return sdk::MediationManager::IsInitialize && !sdk::MediationManager::IsShowingAds &&
               appOpen && appOpen->CanShowAd();
    };
    entry.showAppOpenAd = [] {
        if (auto* appOpen = sdk::AppOpenAdManager::Instance()) {
            appOpen->ShowAppOpenAd();
        }
    };
    entry.stopLoopLoadAOA = [] {
        if (auto* appOpen = sdk::AppOpenAdManager::Instance()) {
            appOpen->StopLoopLoadAOA = true;
        }
    };
    entry.remoteBool = [](const std::string& key, bool fallback) {
        return sdk::AdServices::ReadSwitch(key, fallback);
    };
}

void ConnectGame() {
    kit::KitSDKUtils::SetAdPort(std::make_shared<sdk::MediationAdPort>());
    kit::KitSDKUtils::SetOnVideoWatched([] {
        if (GameData* data = GameData::Instance()) {
            data->WatchVideoAds();
        }
    });
    sdk::AppOpenAdManager::appOpenCount = [] { return kit::KitSDKUtils::AppOpenCount(); };
    sdk::AppOpenAdManager::canOpenAdResume = [] { return GameData::GameplayTutorial(); };
}

} // namespace

bool Adverts::Install(const AdvertsOptions& options) {
    RegisterGameComponents(); // the layouts' components
    auto creatives = sdk::HouseAdCreatives::Load();
    if (!creatives) {
        engine::Log::Error("adverts: " + creatives.Error() + "; the game runs without adverts");
        kit::KitSDKUtils::SetAdPort(nullptr);
        return false;
    }
    sdk::HouseAdView* view = sdk::HouseAdView::Create();
    if (!view) {
        engine::Log::Error("adverts: the advert view could not be built; no adverts this run");
        kit::KitSDKUtils::SetAdPort(nullptr);
        return false;
    }
    sdk::AdNetworkSettings settings = Settings(options.mode);
    auto network =
        sdk::HouseAdNetwork::Create(settings, std::move(creatives.Value()), options.seed);
    network->AttachView(*view);
    sdk::MediationManager::Create(network);
    sdk::AppOpenAdManager::Create(network);
    AdLoading::Create();
    ConnectGame();
    auto& host = engine::GameObject::Create("Adverts");
    engine::GameObject::DontDestroyOnLoad(host);
    host.AddComponent<AdvertsSoundPause>();
    if (options.debugKeys) {
        host.AddComponent<AdvertsDebugKeys>();
    }
    if (options.appOpenAtStart) {
        ConnectLoadingScreen();
    }
    engine::Log::Info("adverts: house-ad network in mode " + options.mode);
    return true;
}

void Adverts::Start() {
    StartAppOpen();
    StartMediation();
}

} // namespace game
