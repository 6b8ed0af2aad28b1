// The SDK layer's cost on the main thread. Logging an analytics event from game code
// (SDKManager::AddTrackingEvent with its log line, and the journal's append alone) against a
// preference write of the same key size; and the frames of a running start-up while the
// remote-config fetch and the collector's batch POSTs run, against frames of the same engine
// with no services working. The frame figures are the worst frame in microseconds
// ("worst_us") and the mean ("mean_us").
#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "kit/object/KitResource.h"
#include "sdk/CheckQC.h"
#include "sdk/FirebaseManager.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkStartup.h"
#include "sdk/services/EventJournal.h"
#include "sdk/services/SdkServices.h"
#include "tests/support/TestApp.h"
#include "tools/server/CollectorServer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdlib.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path Folder() {
    static fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "catseek-bench-sdk-XXXXXX");
        return fs::path(mkdtemp(pattern.data()));
    }();
    return folder;
}

// The log as the game runs it: to its file, not to a terminal.
struct QuietLog {
    QuietLog() {
        engine::Log::SetStderr(false);
        engine::Log::OpenFile(Folder() / "bench.log", 64 << 20);
    }
    ~QuietLog() {
        engine::Log::CloseFile();
        engine::Log::SetStderr(true);
    }
};

void BM_PrefSetIntReference(benchmark::State& state) {
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    int i = 0;
    for (auto _ : state) {
        engine::Prefs::SetInt("session_2m_flag", ++i);
    }
}
BENCHMARK(BM_PrefSetIntReference);

void BM_JournalAppend(benchmark::State& state) {
    sdk::EventJournal::Options o;
    o.folder = Folder() / "append";
    o.stream = "analytics";
    o.runId = "bench";
    sdk::EventJournal journal(o);
    for (auto _ : state) {
        journal.Append("win_level_12", nlohmann::ordered_json::object());
    }
    journal.WaitIdle(30);
}
BENCHMARK(BM_JournalAppend);

void BM_AddTrackingEvent(benchmark::State& state) {
    QuietLog quiet;
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
    testsupport::TestApp app;
    sdk::SdkSettings s;
    s.dataDir = Folder() / "tracking";
    s.consentRequired = false;
    sdk::SdkStartup::InstallServices(s, nullptr);
    sdk::SdkStartup::CreateManagers(s);
    app.StepUntil([] { return sdk::FirebaseManager::IsReady(); });
    for (auto _ : state) {
        sdk::SDKManager::AddTrackingEvent("win_level_12");
    }
    kit::KitResource::Clear();
}
BENCHMARK(BM_AddTrackingEvent);

// Steps 60 Hz frames for `seconds` of wall time and reports the frames' times: the worst
// ("worst_us"), the worst after the first ten, which load the assets once ("worst_after_10_us"),
// the 99th percentile and the mean.
void StepFrames(benchmark::State& state, testsupport::TestApp& app, double seconds,
                const std::function<void(int)>& perFrame) {
    std::vector<double> times;
    auto end = Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        perFrame(static_cast<int>(times.size()));
        auto t0 = Clock::now();
        app.Step();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    state.counters["worst_us"] = *std::max_element(times.begin(), times.end());
    state.counters["worst_after_10_us"] = *std::max_element(times.begin() + 10, times.end());
    double total = 0;
    for (double t : times) {
        total += t;
    }
    state.counters["mean_us"] = total / times.size();
    std::sort(times.begin(), times.end());
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["frames"] = static_cast<double>(times.size());
}

void BM_FrameReference(benchmark::State& state) {
    for (auto _ : state) {
        testsupport::TestApp app;
        StepFrames(state, app, 2.0, [](int) {});
    }
}
BENCHMARK(BM_FrameReference)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FrameDuringFetchAndPost(benchmark::State& state) {
    QuietLog quiet;
    fs::path dir = Folder() / "frames";
    fs::create_directories(dir);
    std::ofstream(dir / "rc.json") << R"({"hien_qc": true, "ads_interval": 40})";
    tools::CollectorServer::Options co;
    co.configFile = dir / "rc.json";
    co.outDir = dir / "collected";
    std::string error;
    auto server = tools::CollectorServer::Start(co, error);
    for (auto _ : state) {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        testsupport::TestApp app;
        sdk::SdkSettings s;
        s.dataDir = dir / "data";
        s.remoteConfigUrl = server->Url() + "/remote-config";
        s.collectorUrl = server->Url();
        s.consentRequired = false;
        sdk::SdkStartup::InstallServices(s, nullptr);
        sdk::SdkStartup::CreateManagers(s);
        // Twenty events a frame: batch POSTs run all the time beside the fetches.
        StepFrames(state, app, 2.0, [](int frame) {
            for (int i = 0; i < 20; ++i) {
                sdk::SDKManager::AddTrackingEvent("event_" + std::to_string(frame));
            }
        });
        state.counters["collected"] = static_cast<double>(server->GetCounts().accepted);
        kit::KitResource::Clear();
    }
}
BENCHMARK(BM_FrameDuringFetchAndPost)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
