#pragma once

#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "kit/object/KitResource.h"
#include "sdk/CheckQC.h"
#include "sdk/FirebaseManager.h"
#include "sdk/SdkStartup.h"
#include "sdk/services/SdkServices.h"
#include "tests/support/TestApp.h"

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

namespace sdktest {

// 2025-12-25 12:00:00 UTC: the fixed "now" of every event the tests log.
inline constexpr double FIXED_NOW = 1766664000.0;

inline std::filesystem::path MakeTempDir(const std::string& tag) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("catseek-" + tag + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A scripted HTTP server on a free loopback port; tests add their routes before Start.
class LoopbackServer {
public:
    httplib::Server http;

    void Start() {
        port = http.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { http.listen_after_bind(); });
    }
    ~LoopbackServer() {
        // A stop that comes before the listening loop has begun is lost: wait for it first.
        for (int i = 0; i < 2000 && port > 0 && !http.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        http.stop();
        if (thread.joinable()) {
            thread.join();
        }
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

private:
    int port = 0;
    std::thread thread;
};

// The game's consent form as a test drives it: records each opening, answers when told.
class FakeConsentForm {
public:
    sdk::StoredConsent::FormOpener Opener() {
        return [this](std::function<void(sdk::ConsentAnswer)> answered) {
            ++opened;
            pending = std::move(answered);
            return true;
        };
    }
    bool Showing() const { return static_cast<bool>(pending); }
    void Answer(sdk::ConsentAnswer answer) {
        auto done = std::move(pending);
        pending = nullptr;
        done(answer);
    }
    int opened = 0;

private:
    std::function<void(sdk::ConsentAnswer)> pending;
};

// Runs of the game's SDK start-up on a stepped engine with the shipped remote-config asset, a
// fixed clock, a temporary data folder and one in-memory preference store kept across runs
// (as the device keeps it across starts). The advert starters record their order.
class SdkRuns {
public:
    SdkRuns() : dataDir(MakeTempDir("sdk")) {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        engine::Resources::ClearCache();
        kit::KitResource::Clear();
    }
    ~SdkRuns() {
        app.reset();
        kit::KitResource::Clear();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    sdk::SdkSettings Settings(const std::string& remoteUrl = {}) const {
        sdk::SdkSettings s;
        s.remoteConfigUrl = remoteUrl;
        s.dataDir = dataDir;
        s.connectTimeoutSeconds = 0.5;
        s.fetchTimeoutSeconds = 0.5;
        return s;
    }

    // A new start of the game: a fresh engine, the services installed and the managers made.
    sdk::SdkStartup::Managers Start(const sdk::SdkSettings& s, FakeConsentForm& form) {
        app.reset();
        starters.clear();
        app = std::make_unique<testsupport::TestApp>();
        sdk::SdkStartup::InstallServices(s, form.Opener(), [] { return FIXED_NOW; });
        auto m = sdk::SdkStartup::CreateManagers(s);
        m.checkQc->AddAdStarter([this] { starters.push_back("app-open"); });
        m.checkQc->AddAdStarter([this] { starters.push_back("mediation"); });
        return m;
    }

    template <class Pred> bool StepUntil(Pred done, int maxMilliseconds = 5000) {
        return app->StepUntilWorkersDone(done, maxMilliseconds);
    }

    std::unique_ptr<testsupport::TestApp> app;
    std::filesystem::path dataDir;
    std::vector<std::string> starters;
};

} // namespace sdktest
