/*
 * Builds the game's advert stack and wires it to game data, sound and the ad gate. Install loads
 * the creatives and the view first, since without either it sets the kit's advert port to null and
 * returns false. It then gives one network to both managers, builds the cover, connects the
 * callbacks and puts helper components on a persistent object. Install does not call Init itself:
 * StartAppOpen and StartMediation do that, run by the gate or by Start.
 */
#include "game/entry/Adverts.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/device/AppEvents.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/entry/AdLoading.h"
#include "kit/gui/KitTooltipManager.h"
#include "kit/sdk/KitSDKUtils.h"
#include "sdk/CheckQC.h"
#include "sdk/appopen/AppOpenAdManager.h"
#include "sdk/mediation/AdServices.h"
#include "sdk/mediation/MediationAdPort.h"
#include "sdk/mediation/MediationManager.h"
#include "sdk/services/ads/HouseAdNetwork.h"
#include "sdk/services/ads/HouseAdView.h"

namespace game {

namespace {

constexpr double APP_OPEN_WAIT_SECONDS = 10;

void Tooltip(const std::string& text) {
    // Without a tooltip manager the text is dropped.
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
                // The reward arrives in a callback, so the game data is looked up at that moment,
                // and an unearned reward adds nothing.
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
            // One event carries both directions: true pauses, false resumes.
            showing ? services.pauseAllSound() : services.resumeAllSound();
        });
    }
    bool WantsUpdate() const override { return false; }

private:
    engine::Connection state;
};

// Shows one app-open advert in the first seconds of the run, once one has loaded.
class AppOpenAtStart : public engine::Component {
protected:
    void Start() override { engine::StartRoutine(*this, Wait()); }
    bool WantsUpdate() const override { return false; }

private:
    engine::Routine Wait() {
        double waited = 0;
        // Looked up once; without a manager the loop is skipped and the routine ends without
        // waiting.
        auto* manager = sdk::AppOpenAdManager::Instance();
        // Holds out until mediation is initialised, no other advert is up and one is ready. The
        // test comes before the first wait, so a ready advert shows at once.
        while (manager && waited < APP_OPEN_WAIT_SECONDS) {
            if (sdk::MediationManager::IsInitialize && !sdk::MediationManager::IsShowingAds &&
                manager->CanShowAd()) {
                manager->ShowAppOpenAd();
                break;
            }
            co_await engine::WaitRealSeconds(0.1);
            // Counts the requested waits rather than measured time: 10 seconds at 0.1 each is
            // about 100 checks, and slow frames can stretch the real span.
            waited += 0.1;
        }
        if (manager) {
            // Set on both ways out of the loop, after an advert was shown and after the time ran
            // out.
            manager->StopLoopLoadAOA = true;
        }
    }
};

sdk::AdNetworkSettings Settings(const std::string& mode) {
    auto chosen = sdk::AdNetworkSettings::ForMode(mode);
    if (!chosen) {
        engine::Log::Error("adverts: " + chosen.Error() + "; using the default mode");
        // A rejected mode gets default-constructed settings and returns before the stored
        // overrides below are applied.
        return {};
    }
    sdk::AdNetworkSettings settings = chosen.Value();
    // Only the default mode takes overrides from stored integers; other modes keep the values
    // ForMode gave them.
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

void ConnectGame() {
    kit::KitSDKUtils::SetAdPort(std::make_shared<sdk::MediationAdPort>());
    // The game data is looked up when the callback runs, not now, so this can be installed before
    // a record is loaded.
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
    // Both managers share this network, which already has its view attached.
    sdk::MediationManager::Create(network);
    sdk::AppOpenAdManager::Create(network);
    // The result is not needed: when the layout cannot be read, Create returns null before
    // installing its callbacks, and the rest of the setup goes on.
    AdLoading::Create();
    ConnectGame();
    auto& host = engine::GameObject::Create("Adverts");
    engine::GameObject::DontDestroyOnLoad(host);
    host.AddComponent<AdvertsSoundPause>();
    if (options.debugKeys) {
        host.AddComponent<AdvertsDebugKeys>();
    }
    if (options.appOpenAtStart) {
        host.AddComponent<AppOpenAtStart>();
    }
    // The gate must exist by now: one created later gets no starters from here.
    if (sdk::CheckQC* gate = sdk::CheckQC::Instance) {
        gate->AddAdStarter(StartAppOpen);
        gate->AddAdStarter(StartMediation);
    }
    engine::Log::Info("adverts: house-ad network in mode " + options.mode);
    return true;
}

bool Adverts::WaitsForGate() {
    // Tests whether the gate exists, not whether it has opened.
    return sdk::CheckQC::Instance != nullptr;
}

void Adverts::Start() {
    StartAppOpen();
    StartMediation();
}

} // namespace game
