/*
 * Carries the app from launch to its first playable scene and later saves its records. OnStart
 * subscribes to pause and quit and begins the Starting routine, which loads the records and the
 * catalogue and then sets started. Update meanwhile counts elapsed down from 10, polls the gate
 * and offers the app-open advert; the gate's answer and the advert's close can both shorten the
 * countdown. HandOver runs once elapsed has run out and started is set. A failed catalogue sets
 * failed instead, which stops both the hand-over and SaveAll.
 */
#include "game/entry/GameEntry.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/AppEvents.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/entry/LoadingScreen.h"
#include "game/entry/PictureWarmup.h"
#include "game/main/GameControllerUI.h"
#include "kit/config/KitConfigManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace game {
namespace {

GameEntry* instance = nullptr;

} // namespace

GameEntry* GameEntry::Instance() {
    return instance;
}

GameEntry::GameEntry() = default;

GameEntry::~GameEntry() {
    if (instance == this) {
        instance = nullptr;
    }
}

// FirstRunCheck calls this before OnStart, so these fresh records are written before Starting
// loads them.
void GameEntry::OnNewGame() {
    GameData::Save(GameData::CreateGameData().get());
    GameRecord::Save(std::make_unique<GameRecord>());
    CatCollectionData::Save(std::make_unique<CatCollectionData>());
    engine::Prefs::Flush();
    engine::Log::Info("entry: a new player");
}

void GameEntry::OnStart() {
    instance = this;
    engine::AppEvents& app = engine::AppEvents::Current();
    connections.push_back(app.onPause.Subscribe([this](bool paused) {
        if (paused) {
            SaveAll("Save On Application Pause");
        }
    }));
    connections.push_back(app.onQuit.Subscribe([this] { SaveAll("Save On Application Quit"); }));
    engine::StartRoutine(*this, Starting());
}

engine::Routine GameEntry::Starting() {
    // The next scenes' pictures decode on workers while the loading screen waits, and go to the
    // renderer a few a frame, so the hand-over frame neither decodes nor uploads them all.
    std::vector<std::string> pictures = GameScenes::PreloadLobby();
    std::vector<std::string> gameplay = GameScenes::PreloadGameplay();
    pictures.insert(pictures.end(), gameplay.begin(), gameplay.end());
    if (loadingContainer) {
        PictureWarmup::Create(loadingContainer->gameObject().transform(), std::move(pictures));
    }
    GameData::Load();
    GameRecord::Load();
    CatCollectionData::Load();
    std::exception_ptr error;
    std::vector<std::string> paths{std::string(CollectionItemConfig::RESOURCE_NAME)};
    try {
        co_await kit::KitConfigManager::Load(std::move(paths));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("entry: loading the catalogue failed: ") + e.what());
        // Kept so that one branch below handles both failures: a load that threw, and one that
        // finished without leaving a catalogue.
        error = std::current_exception();
    }
    if (error || !CatalogueLoaded()) {
        Fail("The game's data could not be read, so it cannot start.\nPlease reinstall the "
             "game.");
        co_return;
    }
    CheckNewDay();
    SubscribeServices();
    AddProgress(STEP_PROGRESS);
    // Set last, because Update polls the gate and may hand over only from here on.
    started = true;
}

bool GameEntry::CatalogueLoaded() {
    // A throw from Get counts the same as a null catalogue.
    try {
        return kit::KitConfigManager::Get<CollectionItemConfig>() != nullptr;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("entry: no catalogue \"") +
                           CollectionItemConfig::RESOURCE_NAME + "\" (" + e.what() + ")");
        return false;
    }
}

void GameEntry::CheckNewDay() {
    if (GameData* data = GameData::Instance()) {
        data->CheckNewDay();
    }
}

void GameEntry::SubscribeServices() {
    if (services.onAppOpenClosed) {
        connections.push_back(services.onAppOpenClosed([this] { OnAppOpenClosed(); }));
    }
    if (!services.gate) {
        engine::Log::Info("entry: no remote configuration service; the stored tunables stand");
    }
    PollGate();
}

void GameEntry::PollGate() {
    if (gateAnswered) {
        return;
    }
    EntryServices::Gate gate = services.gate ? services.gate() : EntryServices::Gate::AdvertsOff;
    if (gate != EntryServices::Gate::Waiting) {
        // Set before the call and tested at the top, so OnConfigFetched runs once however often
        // Update polls.
        gateAnswered = true;
        OnConfigFetched(gate == EntryServices::Gate::AdvertsOn);
    }
}

void GameEntry::OnAppOpenClosed() {
    hasOpenAOA = true;
    AddProgress(STEP_PROGRESS);
    // Overwrites the time left, whatever it was, so the hand-over follows about 0.1 seconds later.
    elapsed = SETTLE_TIME;
    if (services.stopLoopLoadAOA) {
        services.stopLoopLoadAOA();
    }
}

void GameEntry::OnConfigFetched(bool advertsOn) {
    AddProgress(STEP_PROGRESS);
    bool showOpenAds = services.RemoteBool("show_open_ads", true);
    // StartServices has already counted this start, so a fresh install reads 1 below and waits for
    // no advert unless this tunable is on; the second start reads 2.
    bool onFirstOpen = services.RemoteBool("show_open_ads_first_open", false);
    // No app-open advert is coming, so there is nothing more to wait for.
    if (!advertsOn || !services.showAppOpenAd || !showOpenAds ||
        (!onFirstOpen && AppOpenCount.Get() <= 1)) {
        // The minimum can only shorten the wait: 7 seconds left become 0.1, while 0.04 stay 0.04.
        elapsed = std::min(elapsed, SETTLE_TIME);
    }
}

void GameEntry::Update() {
    if (!isLoadingScene || failed) {
        return;
    }
    // Runs during the load too, so time spent loading counts against the 10 seconds.
    elapsed -= engine::Time::deltaTime();
    if (started) {
        PollGate();
    }
    // hasOpenAOA turns true when the advert closes, not when it opens, so while one is up it is
    // the canShowAppOpenAd hook that prevents another.
    if (started && !hasOpenAOA && services.canShowAppOpenAd && services.showAppOpenAd &&
        services.canShowAppOpenAd()) {
        services.showAppOpenAd();
    }
    // The catalogue must be there before anything opens; a slow load holds the hand-over.
    if (elapsed <= 0 && started) {
        HandOver();
    }
}

void GameEntry::HandOver() {
    // Must come before loadingContainer is cleared, since AddProgress does nothing without it; the
    // cap brings any percentage to 100.
    AddProgress(1);
    isLoadingScene = false;
    if (services.stopLoopLoadAOA) {
        services.stopLoopLoadAOA();
    }
    const char* next = GameData::GameplayTutorial() ? GameScenes::LOBBY : GameScenes::MAIN;
    char took[32];
    std::snprintf(took, sizeof took, "%.2f", engine::Time::unscaledTime());
    engine::Log::Info(std::string("entry: loading done, opening ") + next + " (" + took +
                      " s after the first frame)");
    engine::Engine::Current().Scenes().LoadScene(next);
    if (loadingContainer) {
        engine::Ref<engine::GameObject> screen(&loadingContainer->gameObject());
        // IsClosedLoadingScene answers true from here, though the object is still drawn; the
        // reference in screen keeps it reachable for the removal.
        loadingContainer = nullptr;
        engine::StartRoutine(*this, RemoveLoadingScreen(screen));
    }
}

// The loading screen stays drawn over the first frames of the next scene, so the hand-over
// shows no empty frame.
engine::Routine GameEntry::RemoveLoadingScreen(engine::Ref<engine::GameObject> screen) {
    co_await engine::WaitFrames(2);
    if (screen) {
        engine::GameObject::Destroy(screen.Get());
    }
}

void GameEntry::AddProgress(float value) {
    if (!loadingContainer) {
        return;
    }
    // Each step adds 0.3, so three steps show 30%, 60% and 90%; the final 1 is capped at 100%.
    percent = std::min(percent + value, 1.0f);
    if (img_fill) {
        img_fill->fillAmount = percent;
    }
    if (txt_progrogess) {
        txt_progrogess->text = std::to_string(static_cast<int>(std::lround(percent * 100))) + "%";
    }
}

void GameEntry::Fail(const std::string& message) {
    failed = true;
    engine::Log::Error("entry: the catalogue could not be loaded; the game stops at the "
                       "loading screen and saves nothing");
    if (loadingContainer) {
        loadingContainer->ShowError(message);
    }
}

void GameEntry::SaveAll(const char* why) {
    // Before the records load there is nothing to write, and after a failed start or an erased
    // store nothing may be written.
    if (skipSaves || failed || !GameData::Instance()) {
        return;
    }
    // A legendary level in play keeps its countdown in the level record.
    auto* ui = engine::Engine::Current().Scenes().FindFirstObjectOfType<GameControllerUI>();
    if (ui && GameRecord::Instance()) {
        // Goes first so that the record saved below includes the countdown.
        GameRecord::Instance()->SaveRemainTime(ui->counter);
    }
    // GameData::Save comes last of the three because its flush then covers what the two saves
    // before it wrote.
    GameRecord::Save();
    CatCollectionData::Save();
    GameData::Save(); // flushes the store
    engine::Log::Info(why);
}

} // namespace game
