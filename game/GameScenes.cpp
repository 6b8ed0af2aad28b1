/*
 * Registers the game's scenes and runs its start sequence. Start shows the loading screen first,
 * then installs the adverts, starts the SDK layer and finally connects the two sides through
 * WireServices. The game's entry, settings and rating code reach the SDK through callbacks stored
 * in static members, most of which look up the current manager when called. The preload methods
 * start picture decoding ahead of a scene's build.
 */
#include "game/GameScenes.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/SpritePreload.h"
#include "engine/space/Camera.h"
#include "game/config/CollectionItemConfig.h"
#include "game/config/GameTypes.h"
#include "game/data/GameData.h"
#include "game/entry/GameEntry.h"
#include "game/entry/LoadingScreen.h"
#include "game/lobby/LobbyControllerUI.h"
#include "game/lobby/collection/CollectionLobbyLink.h"
#include "game/main/MainScene.h"
#include "game/popups/RatePopup.h"
#include "game/popups/SettingPopup.h"
#include "kit/config/KitConfigManager.h"
#include "sdk/CheckQC.h"
#include "sdk/SdkStartup.h"
#include "sdk/TL_Data.h"
#include "sdk/UMPManager.h"
#include "sdk/appopen/AppOpenAdManager.h"
#include "sdk/mediation/MediationManager.h"
#include "sdk/services/ConsentAnswer.h"

namespace game {
namespace {

void BuildEntryScene(engine::Scene&) {
    auto& camera = engine::GameObject::Create("Main Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>().backgroundColor = {0.99f, 0.82f, 0.64f, 1};
    auto& host = engine::GameObject::Create("GameEntry");
    auto& entry = host.AddComponent<GameEntry>();
    // When no loading screen can be created, the entry component is still added, just without its
    // container, fill and progress text.
    if (LoadingScreen* screen = LoadingScreen::Create(&host.transform())) {
        entry.loadingContainer = screen;
        entry.img_fill = screen->fill;
        entry.txt_progrogess = screen->progressText;
    }
}

void BuildMainScene(engine::Scene& scene) {
    if (GameData* data = GameData::Instance()) {
        // The scene takes its level and catalogue from static members, so both are set before
        // Build. Without a GameData instance the level keeps its earlier value.
        MainScene::level = data->level;
    }
    MainScene::catalogue = kit::KitConfigManager::Get<CollectionItemConfig>();
    MainScene::Build(scene);
}

} // namespace

void GameScenes::Register(engine::Engine& engine) {
    // Registration comes before any load, since scenes are requested by name.
    RegisterGameComponents();
    engine.Scenes().Register(ENTRY, BuildEntryScene);
    CollectionLobbyLink::Install();
    engine.Scenes().Register(LOBBY, LobbyControllerUI::Build);
    engine.Scenes().Register(MAIN, BuildMainScene);
}

void GameScenes::Start(engine::Engine& engine, const GameStartOptions& options) {
    Register(engine);
    // The loading screen is built first, so the first frame drawn is the loading screen and a
    // window can show it while the services below start.
    engine.Scenes().LoadScene(ENTRY);
    // Carries out the requested load now rather than later, so the loading screen exists when
    // loadingShown is called.
    engine.Scenes().FlushPendingLoad();
    if (options.loadingShown) {
        options.loadingShown();
    }
    // The loading screen asks for the app-open advert itself.
    AdvertsOptions advertOptions = options.adverts;
    // Changed on a copy, because the caller's options are const.
    advertOptions.appOpenAtStart = false;
    bool adverts = Adverts::Install(advertOptions);
    // Settings passed by the caller replace the shipped ones as a whole; the data directory is
    // taken from the options in both cases.
    sdk::SdkSettings settings = options.sdk ? *options.sdk : sdk::SdkSettings::Load();
    settings.dataDir = options.dataDir;
    // The consent form is the SDK layer's own screen, with its per-purpose options.
    auto managers = sdk::SdkStartup::Start(settings, nullptr);
    // Adverts are not started here but handed to the gate as a starter, and only when they were
    // installed and a gate exists.
    if (adverts && managers.checkQc) {
        managers.checkQc->AddAdStarter([] { Adverts::Start(); });
    }
    // Comes last because it tests which SDK managers exist, and those are created by the start
    // above.
    WireServices();
}

// Pictures are collected from the layouts named here, so a popup added to the lobby needs its
// layout in this list to be decoded ahead.
std::vector<std::string> GameScenes::PreloadLobby() {
    auto pictures = engine::SpritePreload::Collect(
        {"UI/LobbyScene", "UI/SettingPopup", "UI/SpinPopup", "UI/DailyPopup", "UI/DailyItemView",
         "UI/RatePopup", "UI/ClaimItemPopup", "UI/ClaimRewardPopup", "UI/CanvasTransition",
         "UI/CatIconContainer"});
    engine::SpritePreload::Start(pictures);
    return pictures;
}

std::vector<std::string> GameScenes::PreloadGameplay() {
    // The HUD's layouts and the pictures the gameplay scene's effects load by name.
    auto pictures = engine::SpritePreload::Collect(
        {"UI/MainScene", "UI/MainSceneOverlay", "UI/CatIconContainer", "UI/LosePopup",
         "UI/LosePopupTimer"},
        {"Sprites/UI/praise_1", "Sprites/UI/praise_2", "Sprites/UI/praise_3", "Sprites/UI/praise_4",
         "Sprites/UI/hint_circle", "Sprites/UI/magic_stick", "Sprites/Particles/sparkle",
         "Sprites/Particles/heart", "Sprites/Particles/confetti_1"});
    engine::SpritePreload::Start(pictures);
    return pictures;
}

// Can be called again after the managers change: the services are rebuilt from scratch and replace
// the earlier set as a whole.
void GameScenes::WireServices() {
    EntryServices s;
    s.gate = [] {
        sdk::CheckQC* gate = sdk::CheckQC::Instance;
        // Without a gate the answer is AdvertsOff rather than Waiting, so the entry is not told to
        // wait for a decision nobody will make.
        if (!gate) {
            return EntryServices::Gate::AdvertsOff;
        }
        switch (gate->GetState()) {
        case sdk::CheckQC::State::Open:
            return EntryServices::Gate::AdvertsOn;
        case sdk::CheckQC::State::Closed:
            return EntryServices::Gate::AdvertsOff;
        // Any state other than Open or Closed counts as undecided.
        default:
            return EntryServices::Gate::Waiting;
        }
    };
    // The app-open callbacks are set only if the manager exists at this moment; otherwise they
    // stay unset in the services. Each callback still looks the manager up again, as it may be
    // gone by the time it runs.
    if (sdk::AppOpenAdManager::Instance()) {
        s.onAppOpenClosed = [](std::function<void()> f) {
            sdk::AppOpenAdManager* manager = sdk::AppOpenAdManager::Instance();
            // Without a manager the caller gets a default Connection, tied to no event.
            return manager ? manager->OnAdClosedEvent.Subscribe(std::move(f))
                           : engine::Connection();
        };
        s.canShowAppOpenAd = [] {
            sdk::AppOpenAdManager* manager = sdk::AppOpenAdManager::Instance();
            // All conditions must hold: mediation is initialised, no other advert is showing, and
            // the manager exists and reports that it can show one.
            return sdk::MediationManager::IsInitialize && !sdk::MediationManager::IsShowingAds &&
                   manager && manager->CanShowAd();
        };
        s.showAppOpenAd = [] {
            if (sdk::AppOpenAdManager* manager = sdk::AppOpenAdManager::Instance()) {
                manager->ShowAppOpenAd();
            }
        };
        s.stopLoopLoadAOA = [] {
            if (sdk::AppOpenAdManager* manager = sdk::AppOpenAdManager::Instance()) {
                manager->StopLoopLoadAOA = true;
            }
        };
    }
    s.remoteBool = [](const std::string& key, bool) { return sdk::TL_Data::GetBoolData(key); };
    GameEntry::services = s;
    SettingPopup::openConsentForm = [] {
        // Checked on each press, so the privacy link does nothing while there is no consent
        // manager.
        if (sdk::UMPManager::Instance) {
            sdk::UMPManager::Instance->ShowPrivacyOptions([] {});
        }
    };
    // Only raises the flag; nothing here lowers it again.
    RatePopup::skipResumeAds = [] { sdk::MediationManager::IsSkipResumeAds = true; };
}

} // namespace game
