/*
 * Starts the SDK against a small local web server and checks what a remote-configuration reply
 * does to stored preferences, to the values TL_Data returns and to the log. Serve publishes a body
 * under /rc, and RunUntilFetched starts the SDK with an address and steps until the fetch event
 * carries true. A failed fetch raises false first and true afterwards, so waiting for the first
 * event would be too early. Tests that need a stored value to survive write it to Prefs before the
 * start.
 */
#include "sdk/TL_Data.h"
#include "tests/sdk/SdkFixture.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/TempContent.h"

#include <fstream>

#include <gtest/gtest.h>

#include <chrono>

using namespace sdk;
using engine::LogLevel;
using engine::Prefs;

namespace {

// The remote-config fetch and copy against a loopback server, through the whole start-up.
class FirebaseManagerTest : public ::testing::Test {
protected:
    void Serve(std::string body) {
        // The body is captured by value because the handler answers requests after Serve has
        // returned. The route is registered before the server starts.
        server.http.Get("/rc", [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        server.Start();
    }
    // Starts the SDK and steps until the remote result true (or the time runs out).
    void RunUntilFetched(const std::string& url) {
        runs.Start(runs.Settings(url), form);
        // The count is tested first because there is no last event to read until one has arrived.
        // A timeout ends only this helper, not the test that called it.
        ASSERT_TRUE(
            runs.StepUntil([&] { return fetched.Count() > 0 && std::get<0>(fetched.Last()); }));
    }
    int WarningsNaming(const std::string& key) const {
        int n = 0;
        for (const auto& l : log.Lines()) {
            // The key is matched anywhere in the text, so a key that is part of a longer one, such
            // as show_open_ads in show_open_ads_resume, would count warnings about both.
            n += l.level == LogLevel::Warning && l.text.find(key) != std::string::npos;
        }
        return n;
    }

    sdktest::SdkRuns runs;
    sdktest::FakeConsentForm form;
    sdktest::LoopbackServer server;
    testsupport::CapturedLog log;
    // The recorder exists before the SDK is started, so results that come in the first frames are
    // counted too.
    testsupport::EventRecorder<bool> fetched{FirebaseManager::OnRemoteConfigFetched};
};

TEST_F(FirebaseManagerTest, AGoodFetchStoresEveryDeclaredKeyAndRaisesTrueOnce) {
    // The reply mixes forms on purpose: switches come as booleans, as 0 and as the text "FALSE",
    // numbers as 45, as 7.9 and as the text "4". All are converted to integers in Prefs without a
    // warning.
    Serve(R"({"hien_qc": false, "ads_interval": 45, "level_show_inter": 7.9,
              "start_level_banner_ads": "4", "resume_ads": "FALSE", "show_open_ads": true,
              "show_open_ads_first_open": true, "show_open_ads_resume": 0, "rating_popup": false,
              "consent_required": false, "draw_theme": 2})");
    RunUntilFetched(server.Url("/rc"));
    EXPECT_EQ(fetched.Count(), 1u);
    // The fallback of -1 tells a stored 0 from a key that was never written; with a fallback of 0
    // the check would pass either way.
    EXPECT_EQ(Prefs::GetInt("hien_qc", -1), 0);
    EXPECT_EQ(Prefs::GetInt("ads_interval"), 45);
    EXPECT_EQ(Prefs::GetInt("level_show_inter"), 7); // truncated toward zero
    EXPECT_EQ(Prefs::GetInt("start_level_banner_ads"), 4);
    EXPECT_EQ(Prefs::GetInt("resume_ads", -1), 0);
    EXPECT_EQ(Prefs::GetInt("show_open_ads"), 1);
    EXPECT_EQ(Prefs::GetInt("show_open_ads_first_open"), 1);
    EXPECT_EQ(Prefs::GetInt("show_open_ads_resume", -1), 0);
    EXPECT_EQ(Prefs::GetInt("rating_popup", -1), 0);
    EXPECT_TRUE(log.Contains("Remote Config fetch success! variable: ads_interval, value: 45, "
                             "type Number"));
    EXPECT_TRUE(log.Contains("Remote Config fetch success! variable: resume_ads, value: False, "
                             "type Boolean"));
    EXPECT_TRUE(log.Contains("Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(FirebaseManager::IsReady());
}

TEST_F(FirebaseManagerTest, FractionsTruncateTowardZero) {
    engine::Prefs::SetInt("remote_check_qc", 1);
    Serve(R"({"ads_interval": 2.5, "level_show_inter": 1.99})");
    RunUntilFetched(server.Url("/rc"));
    EXPECT_EQ(Prefs::GetInt("ads_interval"), 2);
    // Rounding would give 2 for 1.99, so the 1 proves that the fraction is cut off.
    EXPECT_EQ(Prefs::GetInt("level_show_inter"), 1);
}

TEST_F(FirebaseManagerTest, BadValuesKeepTheStoredValueWithOneWarningNamingTheKey) {
    // The stored 45 differs from the declared default of 30, so the check below can tell a kept
    // value from a reset one.
    Prefs::SetInt("ads_interval", 45);
    Prefs::SetInt("level_show_inter", 5);
    Prefs::SetInt("resume_ads", 0);
    Prefs::SetInt("start_level_banner_ads", 9);
    nlohmann::json reply = {{"ads_interval", "soon"},       // wrong type
                            {"level_show_inter", 1e12},     // out of range
                            {"start_level_banner_ads", -3}, // below its minimum
                            {"resume_ads", "maybe"},        // not a boolean
                            {"surprise_key", 1},            // unknown
                            {"rating_popup", true}};        // good, stored
    Serve(reply.dump());
    RunUntilFetched(server.Url("/rc"));
    EXPECT_EQ(Prefs::GetInt("ads_interval"), 45);
    EXPECT_EQ(Prefs::GetInt("level_show_inter"), 5);
    EXPECT_EQ(Prefs::GetInt("start_level_banner_ads"), 9);
    EXPECT_EQ(Prefs::GetInt("resume_ads", -1), 0);
    // Bad entries are dropped one by one: the good key in the same reply is still stored.
    EXPECT_EQ(Prefs::GetInt("rating_popup"), 1);
    for (const char* key : {"ads_interval", "level_show_inter", "start_level_banner_ads",
                            "resume_ads", "surprise_key"}) {
        EXPECT_EQ(WarningsNaming(key), 1) << key;
    }
    // Five bad keys and five warnings in total, so the good key caused none.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
}

TEST(FirebaseManagerOwnAsset, NegativeNumbersTruncateAndNulOrVeryLongTextsAreRefused) {
    // Tunables of the test's own, without the shipped asset's ranges.
    testsupport::TempContent content;
    content.Write("RemoteConfig/RemoteConfigData.json", R"({"$type": "TL_RemoteConfig", "_data": [
        {"VariableName": "nul_text", "Type": "STRING", "DefaultValue": "a"},
        {"VariableName": "long_text", "Type": "STRING", "DefaultValue": "b"},
        {"VariableName": "good_text", "Type": "STRING", "DefaultValue": "c"},
        {"VariableName": "free_number", "Type": "NUMBER", "DefaultValue": "0"}]})");
    // A fresh in-memory store holds nothing for these keys, so a refused value shows up as the
    // declared default.
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    // Cached resources are dropped so that the asset written above is read, not one loaded by an
    // earlier test.
    kit::KitResource::Clear();
    sdktest::LoopbackServer server;
    // The explicit length of 3 keeps the NUL and the "b" after it. Without it the string would end
    // at the NUL and arrive as a valid "a".
    nlohmann::json reply = {{"nul_text", std::string("a\0b", 3)},
                            {"long_text", std::string(5000, 'y')},
                            {"good_text", "fine"},
                            {"free_number", -2.5}};
    server.http.Get("/rc", [body = reply.dump()](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/json");
    });
    server.Start();
    testsupport::CapturedLog log;
    testsupport::EventRecorder<bool> fetched{FirebaseManager::OnRemoteConfigFetched};
    testsupport::TestApp app;
    SdkSettings s;
    s.remoteConfigUrl = server.Url("/rc");
    s.dataDir = sdktest::MakeTempDir("strings");
    sdktest::FakeConsentForm form;
    SdkStartup::InstallServices(s, form.Opener(), [] { return sdktest::FIXED_NOW; });
    SdkStartup::CreateManagers(s);
    ASSERT_TRUE(app.StepUntilWorkersDone(
        [&] { return fetched.Count() > 0 && std::get<0>(fetched.Last()); }));
    // "a" and "b" are the defaults from the asset: the text with the NUL and the one of 5000
    // bytes, over the limit of 4096, were not stored. The free number goes from -2.5 to -2, toward
    // zero and not down to -3.
    EXPECT_EQ(TL_Data::GetStringData("nul_text"), "a");
    EXPECT_EQ(TL_Data::GetStringData("long_text"), "b");
    EXPECT_EQ(TL_Data::GetStringData("good_text"), "fine");
    EXPECT_EQ(TL_Data::GetIntData("free_number"), -2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "nul_text holds a NUL character"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "long_text is longer than 4096 bytes"));
    // Cleared again so that later tests do not get this test's small asset from the cache.
    kit::KitResource::Clear();
    std::filesystem::remove_all(s.dataDir);
}

// Replies that are no configuration at all: each fails both fetches with one warning, keeps the
// stored value, and still ends in the remote result (false, then true) so the game goes on.
TEST_F(FirebaseManagerTest, HostileRepliesKeepTheStoredValues) {
    struct Case {
        const char* path;
        // A fragment of the expected warning. "imeout" leaves out the first letter so that it fits
        // both "timeout" and "Timeout".
        const char* reason;
    } cases[] = {{"/error", "HTTP status 500"},
                 {"/loop", "redirect"},
                 {"/slow", "imeout"},
                 {"/text", "not JSON"},
                 {"/array", "not a JSON object"},
                 {"/huge", "larger than 1048576 bytes"}};
    server.http.Get("/error", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("{}", "application/json");
    });
    server.http.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
        // The path redirects to itself, so the fetch ends only because the client gives up
        // following.
        res.set_redirect("/loop");
    });
    server.http.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        // The body sent after the pause is valid, so only its lateness can make the fetch fail;
        // 1.2 s has to stay longer than the client's timeout.
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        res.set_content(R"({"ads_interval": 1})", "application/json");
    });
    server.http.Get("/text", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ads_interval=1", "text/plain");
    });
    server.http.Get("/array", [](const httplib::Request&, httplib::Response& res) {
        // The object inside the array is a good configuration, which shows that the outer type
        // alone decides.
        res.set_content(R"([{"ads_interval": 1}])", "application/json");
    });
    server.http.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
        // The provider runs after the handler has returned, so the chunk is shared with it to stay
        // alive. The reply announces 50 MiB in pieces of 65,536 bytes; 16 pieces are exactly the
        // limit of 1,048,576, and the 17th goes over it.
        auto chunk = std::make_shared<std::string>(1 << 16, ' ');
        res.set_content_provider(50u << 20, "application/json",
                                 [chunk](std::size_t, std::size_t, httplib::DataSink& sink) {
                                     return sink.write(chunk->data(), chunk->size());
                                 });
    });
    server.Start();
    Prefs::SetInt("remote_check_qc", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Prefs::SetInt("ads_interval", 45);
        // Log and recorder are emptied each round, or the exact counts below would include events
        // from earlier paths.
        log.Clear();
        fetched.Clear();
        auto started = std::chrono::steady_clock::now();
        RunUntilFetched(server.Url(c.path));
        ASSERT_EQ(fetched.Count(), 2u);
        EXPECT_FALSE(std::get<0>(fetched.At(0)));
        EXPECT_EQ(Prefs::GetInt("ads_interval"), 45);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.reason));
        // Sets an upper bound on the whole start, so neither the redirect loop, the late reply nor
        // the huge body may hold the game up.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(4));
    }
}

TEST_F(FirebaseManagerTest, OfflineWithoutAUrlUsesTheDefaultsAndAnswersAtOnce) {
    runs.Start(runs.Settings(), form);
    runs.app->StepFrames(10); // no request: the results come within a few frames
    ASSERT_EQ(fetched.Count(), 2u);
    EXPECT_FALSE(std::get<0>(fetched.At(0)));
    EXPECT_TRUE(std::get<0>(fetched.At(1)));
    // The default of 30 comes from the declared data when it is read; it is not written to Prefs.
    EXPECT_FALSE(Prefs::Has("ads_interval"));
    EXPECT_EQ(TL_Data::GetIntData("ads_interval"), 30);
    // Having no address is a normal way to run and brings no warning, while an unreachable server
    // brings one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(FirebaseManagerTest, AnUnreachableServerAnswersAfterTheTimeout) {
    // A port nobody listens on: the connection is refused at once; the result still comes.
    runs.Start(runs.Settings("http://127.0.0.1:9/rc"), form);
    ASSERT_TRUE(runs.StepUntil([&] { return fetched.Count() == 2; }));
    EXPECT_FALSE(std::get<0>(fetched.At(0)));
    EXPECT_TRUE(std::get<0>(fetched.At(1)));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(FirebaseManagerTest, AFileUrlWorks) {
    auto file = runs.dataDir / "rc.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // fetch reads it.
    std::ofstream(file) << R"({"ads_interval": 12})";
    RunUntilFetched("file://" + file.string());
    EXPECT_EQ(Prefs::GetInt("ads_interval"), 12);
}

} // namespace
