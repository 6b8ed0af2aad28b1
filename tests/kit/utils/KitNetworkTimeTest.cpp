/*
 * Tests fetching the current time from a web service, using a local HTTP server on its own thread
 * whose status, body and delay each test sets. A request goes out through KitNetworkTime, and the
 * app is stepped until it is no longer pending. An accepted reply then supplies the time and moves
 * on with engine time; otherwise the device clock, fixed here, is used. The service address,
 * timeout and result are static, so the fixture sets them up and restores them around each test.
 */
#include "kit/utils/KitNetworkTime.h"

#include "engine/base/DeviceClock.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

using kit::KitNetworkTime;

namespace {

constexpr std::int64_t DEVICE_NOW = 1'800'000'000;

// A loopback world-time service whose reply each test sets.
class KitNetworkTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::DeviceClock::Install(std::make_unique<engine::FixedClock>(DEVICE_NOW, 3600));
        KitNetworkTime::Reset();
        KitNetworkTime::timeoutMs = 300;
        // The handler runs on a server thread. The plain fields it reads are set before the
        // request is sent, while the counter is atomic because the test thread reads it.
        server.Get(KitNetworkTime::PATH, [this](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
            res.status = status;
            res.set_content(body, "application/json");
            ++requests;
        });
        // The port is bound before the listening thread starts, so the address is already known
        // and an early connection can wait.
        int port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
        KitNetworkTime::SetServiceUrl("http://127.0.0.1:" + std::to_string(port) + "/");
    }
    void TearDown() override {
        // Stopping makes the listening call return, which lets join finish. Destroying a thread
        // that is still joinable would end the program.
        server.stop();
        listener.join();
        KitNetworkTime::SetServiceUrl("");
        KitNetworkTime::timeoutMs = KitNetworkTime::TIMEOUT_MS;
        KitNetworkTime::Reset();
        engine::DeviceClock::Install(nullptr);
    }
    void Request() {
        KitNetworkTime::GetUnixTimeRequest();
        // A failed ASSERT leaves just this helper, and the calling test carries on.
        ASSERT_TRUE(app.StepUntilWorkersDone([] { return !KitNetworkTime::Pending(); }));
    }

    testsupport::TestApp app;
    httplib::Server server;
    std::thread listener;
    int status = 200;
    std::string body;
    int delayMs = 0;
    std::atomic<int> requests{0};
};

TEST_F(KitNetworkTimeTest, AGoodReplyStandsForNowAndAdvancesWithEngineTime) {
    // The reply is 500 seconds ahead of the device clock: 08:08:20 UTC, logged as 09:08:20 with
    // the one-hour offset.
    body = R"({"abbreviation": "CET", "unixtime": 1800000500, "utc_offset": "+01:00"})";
    testsupport::CapturedLog log;
    Request();
    EXPECT_EQ(requests, 1);
    ASSERT_TRUE(KitNetworkTime::dateTimeCurrent);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Unix Time Request: 2027-01-15 09:08:20"));
    std::int64_t at = KitNetworkTime::GetCurrentTime();
    // The device clock is fixed, so the two seconds gained below must come from engine time.
    app.Advance(2.0);
    EXPECT_EQ(KitNetworkTime::GetCurrentTime(), at + 2);
    EXPECT_EQ(KitNetworkTime::GetCurrentDateTime().hour, 9);
}

TEST_F(KitNetworkTimeTest, BadRepliesAreIgnoredWithAWarning) {
    struct Case {
        int status;
        const char* body;
        const char* why;
    };
    // The 1700000000 reply is 100,000,000 seconds behind the device clock, about 1157 days. The
    // 503 reply has a good body, so it is the status that rejects it.
    for (const Case& c : {Case{200, "<html>busy</html>", "not a JSON object"},
                          Case{200, R"({"datetime": "2027-01-15"})", "no \"unixtime\""},
                          Case{200, R"({"unixtime": "soon"})", "not a whole number"},
                          Case{200, R"({"unixtime": 1700000000})", "more than a day"},
                          Case{503, R"({"unixtime": 1800000000})", "status 503"}}) {
        status = c.status;
        body = c.body;
        testsupport::CapturedLog log;
        Request();
        EXPECT_FALSE(KitNetworkTime::dateTimeCurrent) << c.body;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.why)) << c.body;
        EXPECT_EQ(KitNetworkTime::GetCurrentTime(), DEVICE_NOW);
    }
}

TEST_F(KitNetworkTimeTest, ASlowServiceTimesOutAndNoAddressAsksNothing) {
    // Three times the 300 ms timeout from SetUp, so the request gives up before the reply is sent.
    delayMs = 900;
    body = R"({"unixtime": 1800000000})";
    testsupport::CapturedLog log;
    Request();
    EXPECT_FALSE(KitNetworkTime::dateTimeCurrent);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no reply from"));
    KitNetworkTime::SetServiceUrl("");
    int before = requests;
    KitNetworkTime::GetUnixTimeRequest();
    EXPECT_FALSE(KitNetworkTime::Pending());
    EXPECT_EQ(requests, before);
}

} // namespace
