/*
 * Runs the SDK start-up from remote fetch to consent to advert starters, and checks the gate's
 * state at each stop. Each test picks the server's reply, starts a run, steps the engine until the
 * gate has left WaitingForRemote, and answers the consent form by hand if it is showing.
 * Preferences live in one in-memory store for the whole test, so a second Start behaves like the
 * next launch on the same device.
 */
#include "engine/core/Time.h"
#include "sdk/TL_Data.h"
#include "sdk/UMPManager.h"
#include "sdk/services/ConsentAnswer.h"
#include "tests/sdk/SdkFixture.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/EventRecorder.h"

#include <gtest/gtest.h>

using namespace sdk;
using engine::LogLevel;
using engine::Prefs;

namespace {

// The start of the game's SDK layer, run after run, against a loopback remote config: the
// gate waits for the remote result, hands over to consent, and opens when "hien_qc" is on.
class StartupOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The route has to be added before the server starts. The handler runs on the server's
        // thread and reads reply and the delay at each request, so tests set both before starting
        // the run that fetches them.
        server.http.Get("/rc", [this](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(replyDelayMs));
            res.set_content(reply, "application/json");
        });
        server.Start();
    }
    SdkStartup::Managers Start(const std::string& url) {
        auto m = runs.Start(runs.Settings(url), form);
        // Subscribed anew for each run, since every Start makes new managers. Count() therefore
        // covers the current run only.
        opened = std::make_unique<testsupport::EventRecorder<>>(m.checkQc->OnConfigFetched);
        return m;
    }
    bool GateDone(const SdkStartup::Managers& m) {
        // The fake form answers nothing by itself: once the gate has handed over to consent,
        // the form is up or the flow has ended.
        return runs.StepUntil(
            [&] { return m.checkQc->GetState() != CheckQC::State::WaitingForRemote; });
    }

    sdktest::SdkRuns runs;
    sdktest::FakeConsentForm form;
    sdktest::LoopbackServer server;
    std::string reply = R"({"hien_qc": true, "ads_interval": 99})";
    int replyDelayMs = 0;
    testsupport::CapturedLog log;
    std::unique_ptr<testsupport::EventRecorder<>> opened;
};

TEST_F(StartupOrderTest, FirstRunSeedsAsksForConsentPausedAndOpensTheGate) {
    auto m = Start(server.Url("/rc"));
    // These two are checked before any engine step, so they come from the seeding during Start and
    // not from the fetched reply.
    EXPECT_EQ(Prefs::GetInt("remote_check_qc"), 1);
    EXPECT_EQ(Prefs::GetInt("hien_qc"), 1); // seeded from the gate's setting
    ASSERT_TRUE(GateDone(m));
    ASSERT_TRUE(form.Showing());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(log.Contains("Check QC Receive firebase result True"));
    EXPECT_TRUE(runs.starters.empty());
    runs.app->StepFrames(5); // nothing moves on while the form is up
    EXPECT_EQ(m.checkQc->GetState(), CheckQC::State::Consent);

    form.Answer(ConsentAnswer::Agree());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(m.checkQc->GetState(), CheckQC::State::Open);
    // The starters run in the order they were added, and only after the answer: the list was still
    // empty while the form was up.
    EXPECT_EQ(runs.starters, (std::vector<std::string>{"app-open", "mediation"}));
    EXPECT_EQ(opened->Count(), 1u);
    EXPECT_TRUE(log.Contains("Check QC Done, value t"));
    EXPECT_TRUE(ConsentAnswer::Parse(Prefs::GetString(ConsentAnswer::KEY)).has_value());
    EXPECT_EQ(Prefs::GetInt("ads_interval"), 99);
}

TEST_F(StartupOrderTest, SecondRunUsesStoredValuesBeforeTheFetchAndAsksNothing) {
    auto first = Start(server.Url("/rc"));
    ASSERT_TRUE(GateDone(first));
    form.Answer(ConsentAnswer::Agree());

    reply = R"({"hien_qc": true, "ads_interval": 120})";
    // The delay leaves time to read the stored 99 before the new 120 arrives, yet stays below the
    // fetch timeout of 0.5 seconds so that the fetch still succeeds.
    replyDelayMs = 300;
    auto second = Start(server.Url("/rc"));
    EXPECT_EQ(TL_Data::GetIntData("ads_interval"), 99); // last run's value, before any reply
    ASSERT_TRUE(GateDone(second));
    // The count covers both runs, so 1 means that the second run reused the stored answer.
    EXPECT_EQ(form.opened, 1);
    EXPECT_EQ(second.checkQc->GetState(), CheckQC::State::Open);
    EXPECT_EQ(TL_Data::GetIntData("ads_interval"), 120);
}

TEST_F(StartupOrderTest, OfflineRunUsesDefaultsAndTheGateStillDecides) {
    // No server is expected on this port, so the fetch fails and the gate gets False instead of
    // waiting forever.
    auto m = Start("http://127.0.0.1:9/rc");
    ASSERT_TRUE(GateDone(m));
    EXPECT_TRUE(log.Contains("Check QC Receive firebase result False"));
    form.Answer(ConsentAnswer::Agree());
    // 30 is the declared default, used because no reply was ever stored.
    EXPECT_EQ(TL_Data::GetIntData("ads_interval"), 30);
    EXPECT_EQ(m.checkQc->GetState(), CheckQC::State::Open);
    // The later true result does not run the gate again.
    testsupport::EventRecorder<bool> later{FirebaseManager::OnRemoteConfigFetched};
    ASSERT_TRUE(runs.StepUntil([&] { return later.Count() == 1; }));
    EXPECT_EQ(opened->Count(), 1u);
    EXPECT_EQ(runs.starters.size(), 2u);
}

TEST_F(StartupOrderTest, AnAdvertSwitchTurnedOffRemotelyKeepsTheGateClosed) {
    reply = R"({"hien_qc": false})";
    auto m = Start(server.Url("/rc"));
    ASSERT_TRUE(GateDone(m));
    // Consent is asked even though the switch is off. The remote false replaces the seeded 1, so
    // agreeing ends in Closed and not in Open.
    form.Answer(ConsentAnswer::Agree());
    EXPECT_EQ(m.checkQc->GetState(), CheckQC::State::Closed);
    EXPECT_TRUE(log.Contains("Check QC Done, value f"));
    EXPECT_TRUE(runs.starters.empty());
    EXPECT_EQ(opened->Count(), 0u);
}

TEST_F(StartupOrderTest, RefusingConsentStartsNoAdvertsAndTheGameGoesOn) {
    auto m = Start(server.Url("/rc"));
    ASSERT_TRUE(GateDone(m));
    form.Answer(ConsentAnswer::Disagree());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(m.ump->CanRequestAds());
    EXPECT_EQ(m.checkQc->GetState(), CheckQC::State::Consent); // the flow ends here this run
    EXPECT_TRUE(runs.starters.empty());

    // A custom answer with only its first flag set is enough for CanRequestAds to turn true after
    // the earlier refusal.
    ConsentAnswer custom{ConsentAnswer::Choice::Custom, true, false, false};
    auto next = Start(server.Url("/rc"));
    ASSERT_TRUE(GateDone(next)); // the stored refusal is an answer: not asked again
    EXPECT_EQ(form.opened, 1);
    bool closed = false;
    next.ump->ShowPrivacyOptions([&] { closed = true; }); // reopened from the settings
    ASSERT_TRUE(form.Showing());
    form.Answer(custom);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(next.ump->CanRequestAds());
}

TEST_F(StartupOrderTest, AnUnknownStoredAnswerIsAskedAgain) {
    // The in-memory store is already in use here, because the runs member was constructed before
    // the test body. An answer that can't be parsed counts neither as agreement nor as refusal.
    Prefs::SetString(ConsentAnswer::KEY, R"({"choice": "later"})");
    auto m = Start(server.Url("/rc"));
    ASSERT_TRUE(GateDone(m));
    EXPECT_TRUE(form.Showing());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "is not an answer this game knows"));
}

TEST_F(StartupOrderTest, NoFormWhereConsentIsNotRequired) {
    reply = R"({"hien_qc": true, "consent_required": false})";
    Prefs::SetInt("consent_required", 0); // as the copy of an earlier run stored it
    auto m = Start(server.Url("/rc"));
    ASSERT_TRUE(GateDone(m));
    EXPECT_EQ(form.opened, 0);
    EXPECT_EQ(m.checkQc->GetState(), CheckQC::State::Open);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(StartupOrderTest, ALaterRunKeepsTheSwitchTheRemoteStored) {
    // With this mark already set the install counts as seeded, so enableQC = true must not
    // overwrite the stored 0.
    Prefs::SetInt("remote_check_qc", 1);
    Prefs::SetInt("hien_qc", 0);
    auto settings = runs.Settings();
    settings.enableQC = true;
    runs.Start(settings, form);
    // The fallback of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(Prefs::GetInt("hien_qc", -1), 0);
}

TEST_F(StartupOrderTest, AFreshInstallWithTheSwitchOffSeedsZero) {
    auto settings = runs.Settings();
    settings.enableQC = false;
    auto m = runs.Start(settings, form);
    EXPECT_EQ(Prefs::GetInt("hien_qc", -1), 0);
    ASSERT_TRUE(GateDone(m));
    // The form is asked here too, and the seeded 0 then keeps the gate closed despite the
    // agreement.
    form.Answer(ConsentAnswer::Agree());
    EXPECT_EQ(m.checkQc->GetState(), CheckQC::State::Closed);
}

} // namespace
