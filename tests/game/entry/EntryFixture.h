#pragma once

#include "engine/base/DeviceClock.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/AppEvents.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "game/GameScenes.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/entry/GameEntry.h"
#include "kit/config/KitConfigManager.h"
#include "kit/object/KitResource.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace entrytest {

// Stands in for the SDK layer: raises the remote-configuration result and the app-open
// advert's close when a test says so.
class FakeServices {
public:
    game::EntryServices::Gate gate = game::EntryServices::Gate::Waiting;
    engine::Event<FakeServices> appOpenClosed;
    bool adReady = false;
    int adsShown = 0;
    int stopLoops = 0;

    void Install() {
        game::EntryServices s;
        s.gate = [this] { return gate; };
        s.onAppOpenClosed = [this](std::function<void()> f) {
            return appOpenClosed.Subscribe(std::move(f));
        };
        s.canShowAppOpenAd = [this] { return adReady; };
        s.showAppOpenAd = [this] {
            adReady = false;
            ++adsShown;
        };
        s.stopLoopLoadAOA = [this] { ++stopLoops; };
        game::GameEntry::services = s;
    }
    void FetchConfig() { gate = game::EntryServices::Gate::AdvertsOn; }
    void CloseAppOpenAd() { appOpenClosed.Raise(); }
};

// Whole starts of the game on a store file that outlives each run, with a fixed clock and the
// built content. The lobby and the gameplay scene are stand-ins that only record that they
// opened, so a run tests the entry and not the screens behind it.
class EntryFixture : public ::testing::Test {
protected:
    storetest::TempFolder folder;
    std::optional<testsupport::TestApp> app;
    std::string opened; // the last scene loaded after the entry scene
    engine::Connection loadedConnection;

    void SetUp() override {
        OpenStore();
        engine::DeviceClock::Install(std::make_unique<engine::FixedClock>(1700000000, 0));
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        EndRun(false);
        game::GameEntry::services = {};
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        engine::DeviceClock::Install(nullptr);
        engine::Resources::SetRoot(previousRoot);
        engine::Resources::ClearCache();
    }

    std::filesystem::path StoreFile() const { return folder / "prefs.db"; }
    void OpenStore() {
        std::string error;
        engine::Prefs::Use(engine::PrefStore::Open(StoreFile(), error));
    }

    // A new process: nothing loaded, a fresh engine, the entry scene asked for.
    void StartRun() {
        EndRun(false);
        game::GameData::SetInstance(nullptr);
        game::GameRecord::Save(nullptr);
        game::CatCollectionData::Save(nullptr);
        kit::KitConfigManager::Clear();
        kit::KitResource::Clear();
        opened.clear();
        app.emplace();
        game::GameScenes::Register(app->engine());
        for (const char* name : {game::GameScenes::LOBBY, game::GameScenes::MAIN}) {
            app->engine().Scenes().Register(name, [](engine::Scene&) {});
        }
        loadedConnection = app->engine().Scenes().sceneLoaded.Subscribe([this](engine::Scene& s) {
            if (s.name() != game::GameScenes::ENTRY) {
                opened = s.name();
            }
        });
        app->engine().Scenes().LoadScene(game::GameScenes::ENTRY);
        app->StepFrames(2); // the scene is built at the end of the first, the entry starts next
    }
    // The app ends: with `quit`, the quit notification goes out first (the window closed).
    void EndRun(bool quit = true) {
        if (!app) {
            return;
        }
        if (quit) {
            engine::AppEvents::Current().RequestQuit();
        }
        loadedConnection.Disconnect();
        app.reset();
        engine::Prefs::Flush();
    }
    // Steps until a scene opened after the loading screen; the seconds it took.
    double RunUntilOpened(double limit = 12) {
        double t = 0;
        while (opened.empty() && t < limit) {
            app->Step();
            t += testsupport::TestApp::FRAME;
        }
        return t;
    }
    game::GameEntry& Entry() { return *game::GameEntry::Instance(); }
    std::string Stored(const char* key) { return engine::Prefs::GetString(key, "<none>"); }

private:
    std::filesystem::path previousRoot;
};

} // namespace entrytest
