/*
 * Checks that switching the device's network off makes an HTTP Get fail with a readable error
 * while a file URL is still read, and that a reset lets requests through again.
 */
#include "sdk/services/HttpClient.h"

#include "engine/device/WorldControls.h"
#include "tests/sdk/SdkFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

TEST(HttpClient, TheDevicesNetworkSwitchStopsRequestsButNotLocalFiles) {
    sdktest::LoopbackServer server;
    server.http.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"a\":1}", "application/json");
    });
    server.Start();
    auto dir = sdktest::MakeTempDir("http-switch");
    std::ofstream(dir / "config.json") << "{\"b\":2}";
    std::string file = "file://" + (dir / "config.json").string();
    sdk::HttpLimits limits;

    EXPECT_EQ(sdk::HttpClient::Get(server.Url("/config"), limits).body, "{\"a\":1}");
    engine::WorldControls::Set(engine::WorldControls::NETWORK, "off");
    sdk::HttpResponse off = sdk::HttpClient::Get(server.Url("/config"), limits);
    EXPECT_FALSE(off.ok);
    EXPECT_EQ(off.error, "the network is off");
    EXPECT_EQ(sdk::HttpClient::Get(file, limits).body, "{\"b\":2}");
    // The switch is set through static calls, not on the client, so without this reset the next
    // request would be refused too.
    engine::WorldControls::Reset();
    EXPECT_TRUE(sdk::HttpClient::Get(server.Url("/config"), limits).ok);
    std::filesystem::remove_all(dir);
}

} // namespace
