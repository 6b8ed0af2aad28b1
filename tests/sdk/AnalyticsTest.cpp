/*
 * Exercises event journals that append each event as a JSON line to a file per day and, given a
 * collector URL, deliver it over the network. The journal tests build a journal directly over a
 * temporary folder, with a real collector server where delivery matters. The tracking tests start
 * the whole SDK and send events through the game's entry points. Writing and sending happen apart
 * from the test's thread, so a test waits for idle or polls before it reads files or counts.
 */
#include "engine/core/Time.h"
#include "sdk/SDKManager.h"
#include "sdk/services/JournalServices.h"
#include "tests/sdk/SdkFixture.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EventRecorder.h"
#include "tools/server/CollectorServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

using namespace sdk;
namespace fs = std::filesystem;

namespace {

// Parses every line on its own, so a half-written line throws and fails the test. A missing file
// gives an empty list. The ordered JSON type keeps keys as written, which the exact text
// comparison of the advert parameters relies on.
std::vector<nlohmann::ordered_json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(nlohmann::ordered_json::parse(line));
    }
    return out;
}

template <class Json> std::vector<std::string> Names(const std::vector<Json>& lines) {
    std::vector<std::string> names;
    for (const auto& l : lines) {
        names.push_back(l["name"].template get<std::string>());
    }
    return names;
}

// Warnings from a journal's worker thread, kept for the test.
struct Warnings {
    // The returned function holds a pointer to this object, so the object must outlive the journal
    // using it and must not move. The mutex guards the list because the worker may add a warning
    // while the test counts.
    std::function<void(std::string)> Sink() {
        return [this](std::string m) {
            std::lock_guard lock(mutex);
            lines.push_back(std::move(m));
        };
    }
    std::size_t Count() {
        std::lock_guard lock(mutex);
        return lines.size();
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};

class JournalTest : public ::testing::Test {
protected:
    // Journals are locals of the test bodies, so they are destroyed before this fixture's folder
    // and warnings.
    JournalTest() : dir(sdktest::MakeTempDir("journal")) {}
    ~JournalTest() override {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Every journal of a test shares one folder and stream, so a second call continues from the
    // files the first left, whatever its run id. An empty collector URL is for tests that look
    // only at files and memory. The short timeouts and backoffs let several retries fit in the
    // waits of a few seconds.
    std::unique_ptr<EventJournal> Journal(const std::string& collector, const std::string& run) {
        EventJournal::Options o;
        o.folder = dir / "events";
        o.stream = "analytics";
        o.collectorUrl = collector;
        o.runId = run;
        // The fixed time also fixes the date in the file name the tests open.
        o.clock = [] { return sdktest::FIXED_NOW; };
        o.limits.connectTimeoutMs = 300;
        o.limits.totalTimeoutMs = 500;
        o.firstBackoffSeconds = 0.05;
        o.maxBackoffSeconds = 0.2;
        o.writeRetrySeconds = 0.05;
        o.warn = warnings.Sink();
        return std::make_unique<EventJournal>(std::move(o));
    }
    // Port 0 lets the system pick a free one; passing an earlier port brings a collector back at
    // the URL a journal already holds.
    std::unique_ptr<tools::CollectorServer> Collector(int port = 0) {
        tools::CollectorServer::Options o;
        o.port = port;
        o.outDir = dir / "collected";
        std::string error;
        auto server = tools::CollectorServer::Start(o, error);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed start returns
        // null to the caller.
        EXPECT_TRUE(server) << error;
        return server;
    }
    // Waits for the collector to hold `n` analytics events.
    static bool Receives(tools::CollectorServer& server, std::size_t n) {
        // Stops at n or more, but the final check wants exactly n, so a surplus fails just as a
        // shortfall does.
        for (int i = 0; i < 3000 && server.Received("analytics").size() < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return server.Received("analytics").size() == n;
    }

    fs::path dir;
    Warnings warnings;
};

TEST_F(JournalTest, EachEventIsOneJsonLineInTheDaysFile) {
    auto journal = Journal("", "run1");
    std::string id = journal->Append("level_start", {{"level", 3}, {"mode", "normal"}});
    journal->Append("win", nlohmann::ordered_json::object());
    ASSERT_TRUE(journal->WaitIdle(5));
    auto lines = ReadLines(dir / "events" / "analytics-2025-12-25.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["id"], id);
    // An id is run, stream and a count from 1, which makes it distinct across runs sharing a
    // folder.
    EXPECT_EQ(lines[0]["id"], "run1-analytics-1");
    EXPECT_EQ(lines[1]["id"], "run1-analytics-2");
    EXPECT_EQ(lines[0]["time"], sdktest::FIXED_NOW);
    EXPECT_EQ(lines[0]["run"], "run1");
    EXPECT_EQ(lines[0]["params"]["level"], 3);
    EXPECT_EQ(lines[0]["params"]["mode"], "normal");
}

TEST_F(JournalTest, DeliversOnceAndARestartSendsNothingTwice) {
    auto server = Collector();
    {
        auto journal = Journal(server->Url(), "run1");
        for (int i = 0; i < 250; ++i) { // more than two batches
            journal->Append("e" + std::to_string(i), nlohmann::ordered_json::object());
        }
        ASSERT_TRUE(Receives(*server, 250));
        // The collector can hold an event before the journal has noted its delivery. Closing the
        // journal in that gap could make the next one send the last batch again.
        ASSERT_TRUE(journal->WaitIdle(5)); // the last delivery is recorded
    }
    auto again = Journal(server->Url(), "run2");
    again->Append("after_restart", nlohmann::ordered_json::object());
    ASSERT_TRUE(Receives(*server, 251));
    ASSERT_TRUE(again->WaitIdle(5));
    EXPECT_EQ(server->GetCounts().duplicates, 0u);
    EXPECT_EQ(server->Received("analytics").back()["name"], "after_restart");
}

TEST_F(JournalTest, ACollectorThatGoesAwayGetsTheQueuedEventsLaterOnceEach) {
    auto server = Collector();
    int port = server->Port();
    auto journal = Journal(server->Url(), "run1");
    journal->Append("before", nlohmann::ordered_json::object());
    ASSERT_TRUE(Receives(*server, 1));
    server.reset(); // the collector goes away
    for (int i = 0; i < 5; ++i) {
        journal->Append("while_away", nlohmann::ordered_json::object());
    }
    // Idle does not mean delivered: it is reached here with five events still queued.
    ASSERT_TRUE(journal->WaitIdle(5));
    EXPECT_EQ(warnings.Count(), 1u); // one warning, however many retries
    server = Collector(port);        // back, with what it kept on disk
    ASSERT_TRUE(server);
    journal->Append("back", nlohmann::ordered_json::object());
    // Six is the five queued events plus "back". The restarted server's count leaves out "before",
    // which the first one received; sent again, it would show up as a duplicate.
    ASSERT_TRUE(Receives(*server, 6));
    EXPECT_EQ(server->GetCounts().duplicates, 0u);
    EXPECT_EQ(server->Received("analytics").back()["name"], "back");
}

TEST_F(JournalTest, AFolderThatCannotBeWrittenKeepsEventsInMemory) {
    // A file where the folder should be: nothing can be written, not even by root.
    std::ofstream(dir / "events") << "in the way";
    auto journal = Journal("", "run1");
    journal->Append("a", nlohmann::ordered_json::object());
    journal->Append("b", nlohmann::ordered_json::object());
    ASSERT_TRUE(journal->WaitIdle(5));
    EXPECT_EQ(journal->GetStats().inMemory, 2u);
    EXPECT_EQ(warnings.Count(), 1u);
    fs::remove(dir / "events");
    journal->Append("c", nlohmann::ordered_json::object());
    // Polls the written count because WaitIdle already returned true above with both events only
    // in memory.
    for (int i = 0; i < 2000 && journal->GetStats().written < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The events held in memory must reach the file ahead of the later one.
    EXPECT_EQ(Names(ReadLines(dir / "events" / "analytics-2025-12-25.jsonl")),
              (std::vector<std::string>{"a", "b", "c"}));
}

// The analytics entry points of the game, through the whole SDK start-up.
class TrackingTest : public ::testing::Test {
protected:
    // Waits for the stream's journal before reading, so call it after start-up. The casts are
    // unchecked and need the journal services to be installed. Any name but "analytics" waits on
    // the attribution journal.
    std::vector<nlohmann::ordered_json> Lines(const std::string& stream) {
        auto& services = SdkServices::Current();
        if (stream == "analytics") {
            static_cast<JournalAnalytics&>(*services.analytics).Journal().WaitIdle(5);
        } else {
            static_cast<JournalAttribution&>(*services.attribution).Journal().WaitIdle(5);
        }
        return ReadLines(runs.dataDir / "analytics" / (stream + "-2025-12-25.jsonl"));
    }

    sdktest::SdkRuns runs;
    sdktest::FakeConsentForm form;
    testsupport::CapturedLog log;
};

TEST_F(TrackingTest, EventsBeforeTheServiceIsUpGoOutInOrderBeforeTheFetchEnds) {
    auto m = runs.Start(runs.Settings(), form);
    SDKManager::AddTrackingEvent("first");
    SDKManager::AddTrackingEvent("second");
    EXPECT_EQ(m.firebase->PendingEvents(), (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(FirebaseManager::IsReady());
    // Subscribed before stepping, so a fetch result arriving on the way to readiness would be
    // counted.
    testsupport::EventRecorder<bool> fetched{FirebaseManager::OnRemoteConfigFetched};
    ASSERT_TRUE(runs.StepUntil([] { return FirebaseManager::IsReady(); }));
    EXPECT_EQ(fetched.Count(), 0u); // sent before any fetch result
    EXPECT_TRUE(m.firebase->PendingEvents().empty());
    SDKManager::AddTrackingEvent("third");
    EXPECT_EQ(Names(Lines("analytics")), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(log.Contains("Firebase log: first"));
}

TEST_F(TrackingTest, PlayTimeMilestonesCountScaledTimeOnly) {
    runs.Start(runs.Settings(), form);
    ASSERT_TRUE(runs.StepUntil([&] { return form.Showing(); }));
    form.Answer(ConsentAnswer::Agree()); // the form stops the clock while it is up
    auto advanceMinutes = [&](double minutes) { runs.app->Advance(minutes * 60, 1.0 / 4); };
    advanceMinutes(5.5);
    engine::Time::SetTimeScale(0); // a full-screen advert or the consent form
    // If these ten minutes counted, play would reach 29.5 minutes below and session_20m would
    // already be in the list.
    advanceMinutes(10);
    engine::Time::SetTimeScale(1);
    advanceMinutes(14); // 19.5 minutes of play
    EXPECT_EQ(Names(Lines("analytics")),
              (std::vector<std::string>{"session_2m", "session_5m", "session_10m", "session_15m"}));
    // 19.5 + 11.5 = 31, which passes the 20 and 30 minute marks in one go.
    advanceMinutes(11.5); // 31 minutes of play
    EXPECT_EQ(Names(Lines("analytics")),
              (std::vector<std::string>{"session_2m", "session_5m", "session_10m", "session_15m",
                                        "session_20m", "session_30m"}));
}

TEST_F(TrackingTest, AttributionAndAdvertRevenueEvents) {
    runs.Start(runs.Settings(), form);
    ASSERT_TRUE(runs.StepUntil([] { return FirebaseManager::IsReady(); }));
    SDKManager::PushAFEvent("af_inters_displayed");
    SDKManager::PushAFEvent("af_achieved_level", {{"af_level", "12"}});
    std::vector<sdk::AnalyticsParameter> impression = {
        {"ad_platform", std::string("Admob")}, {"value", 0.0125}, {"currency", std::string("USD")}};
    FirebaseManager::Instance()->LogEvent("ad_impression", impression);
    auto attribution = Lines("attribution");
    EXPECT_EQ(Names(attribution),
              (std::vector<std::string>{"af_inters_displayed", "af_achieved_level"}));
    EXPECT_EQ(attribution[1]["params"]["af_level"], "12");
    EXPECT_TRUE(log.Contains("====> Tallora SDK: af_sendEvent af_inters_displayed"));
    EXPECT_FALSE(log.Contains("af_sendEvent af_achieved_level"));
    auto analytics = Lines("analytics");
    // Only the impression is here: the two attribution events stay out of the analytics stream.
    ASSERT_EQ(analytics.size(), 1u);
    // Comparing the text checks key order and types too: the value stays a bare number, while
    // af_level above stays a string.
    EXPECT_EQ(analytics[0]["params"].dump(),
              R"({"ad_platform":"Admob","value":0.0125,"currency":"USD"})");
    EXPECT_TRUE(log.Contains("GameAnalytics Started"));
    EXPECT_TRUE(log.Contains("AppsFlyerAdRevenue Started"));
}

} // namespace
