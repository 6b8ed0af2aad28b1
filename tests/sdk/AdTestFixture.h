#pragma once

#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "sdk/mediation/AdServices.h"
#include "sdk/mediation/MediationManager.h"
#include "tests/sdk/ScriptedAdSdks.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

// A stepped engine with an in-memory store, the advert services recording what they are sent,
// and a mediation manager over a scripted service.
class AdTestFixture : public ::testing::Test {
protected:
    AdTestFixture() {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        // The remote tunables' declarations and defaults come from the content.
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        sdk::AdServices::Reset();
        sdk::AdServices hooks;
        hooks.pushAFEvent = [this](const std::string& name) { afEvents.push_back(name); };
        hooks.logEvent = [this](const std::string& name, const sdk::AnalyticsParameters& p) {
            analytics.push_back({name, p});
        };
        hooks.analyticsReady = [this] { return analyticsUp; };
        hooks.onAnalyticsReady = [this](std::function<void()> handler) {
            onAnalyticsReady = std::move(handler);
            return engine::Connection();
        };
        hooks.pauseAllSound = [this] { ++soundPauses; };
        hooks.resumeAllSound = [this] { ++soundResumes; };
        sdk::AdServices::Install(std::move(hooks));
    }
    ~AdTestFixture() override {
        sdk::AdServices::Reset();
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(previousRoot);
    }

    // The manager started, with its units set up (the service reported it is ready).
    sdk::MediationManager& StartManager() {
        manager = &sdk::MediationManager::Create(service);
        manager->Init();
        manager->OnInitCompleted();
        return *manager;
    }
    int CountAF(const std::string& name) const {
        return static_cast<int>(std::count(afEvents.begin(), afEvents.end(), name));
    }

    struct Sent {
        std::string name;
        sdk::AnalyticsParameters params;
    };

    std::filesystem::path previousRoot;
    TestApp app;
    CapturedLog log;
    std::shared_ptr<ScriptedMediationSdk> service = std::make_shared<ScriptedMediationSdk>();
    sdk::MediationManager* manager = nullptr;
    std::vector<std::string> afEvents;
    std::vector<Sent> analytics;
    bool analyticsUp = true;
    std::function<void()> onAnalyticsReady;
    int soundPauses = 0, soundResumes = 0;
};

// Counts a callback's answers.
struct Answers {
    std::vector<bool> results;
    std::function<void(bool)> Callback() {
        return [this](bool r) { results.push_back(r); };
    }
};

} // namespace testsupport
