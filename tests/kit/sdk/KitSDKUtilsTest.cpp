/*
 * Verifies that a caller who opens an advert gets its callback exactly once, whether the port is
 * absent, not started, answers at once, answers twice or answers later. A scripted port stands in
 * for the advert service and is installed through static setters, together with a counter for
 * watched videos. Outcomes without a reward are also expected to show the "no ads" tooltip, which
 * the tests read back through the tooltip manager.
 */
#include "kit/sdk/KitSDKUtils.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "kit/gui/KitTooltip.h"
#include "kit/gui/KitTooltipManager.h"
#include "kit/sdk/KitAdPort.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using kit::KitSDKUtils;

namespace {

// A port that answers as the test says: at once, twice, or never (kept for later).
class ScriptedPort : public kit::KitAdPort {
public:
    bool initialised = true;
    std::vector<bool> answers; // given in order, all of them
    std::function<void(bool)> kept;
    bool lastIsResume = false;

    bool IsInitialize() const override { return initialised; }
    void ShowRewarded(std::function<void(bool)> done) override { Answer(std::move(done)); }
    void ShowInterstitials(bool isResume, std::function<void(bool)> done) override {
        lastIsResume = isResume;
        Answer(std::move(done));
    }

private:
    void Answer(std::function<void(bool)> done) {
        for (bool a : answers) {
            done(a);
        }
        // Kept even after the scripted answers have been given, so a test can call it later as a
        // delayed or repeated answer.
        kept = std::move(done);
    }
};

class KitSDKUtilsTest : public ::testing::Test {
protected:
    KitSDKUtilsTest() {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        kit::KitTooltipManager::Create();
        KitSDKUtils::SetAdPort(port);
        KitSDKUtils::SetOnVideoWatched([this] { ++watched; });
    }
    ~KitSDKUtilsTest() override {
        // The port and the watched callback are static, and the callback captures this, so both
        // are cleared before the fixture goes away.
        KitSDKUtils::SetAdPort(nullptr);
        KitSDKUtils::SetOnVideoWatched(nullptr);
    }
    // Gives an empty string when there is no tooltip or it has no text object, so callers can
    // compare without checking for null.
    std::string Tooltip() const {
        auto* tip = kit::KitTooltipManager::Instance()->Last();
        return tip && tip->txtTooltip ? tip->txtTooltip->text : "";
    }

    testsupport::TestApp app;
    testsupport::CapturedLog log;
    std::shared_ptr<ScriptedPort> port = std::make_shared<ScriptedPort>();
    int watched = 0;
};

TEST_F(KitSDKUtilsTest, RewardCallbackRunsOnceInEveryOutcome) {
    struct Case {
        const char* name;
        bool installed, initialised;
        std::vector<bool> answers;
        bool expected;
        bool tooltip;
    };
    // In the last case the first answer, false, decides the outcome; the later true must neither
    // grant the reward nor count as watched.
    std::vector<Case> cases = {
        {"no port", false, true, {}, false, true},
        {"not started", true, false, {}, false, true},
        {"watched", true, true, {true}, true, false},
        {"not watched", true, true, {false}, false, true},
        {"answered twice", true, true, {false, true}, false, true},
    };
    for (auto& c : cases) {
        KitSDKUtils::SetAdPort(c.installed ? port : nullptr);
        port->initialised = c.initialised;
        port->answers = c.answers;
        watched = 0;
        std::vector<bool> got;
        KitSDKUtils::OpenAdReward("hint", [&](bool r) { got.push_back(r); });
        // Comparing whole vectors checks the number of calls as well as the value: two calls would
        // give two elements.
        EXPECT_EQ(got, std::vector<bool>{c.expected}) << c.name;
        EXPECT_EQ(watched, c.expected ? 1 : 0) << c.name;
        EXPECT_EQ(Tooltip() == KitSDKUtils::NO_ADS_TEXT, c.tooltip) << c.name;
        app.Advance(1.1); // tooltips start at most once a second
        // Replaces the last tooltip with an empty one, so the text of this case cannot satisfy the
        // next. The wait before it gets past the one-second limit for this call, and the wait
        // after it does so for the next case.
        kit::KitTooltipManager::Instance()->Show("", 0.1);
        app.Advance(1.1);
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "a second answer"));
}

TEST_F(KitSDKUtilsTest, InterstitialFinishRunsOnceInEveryOutcome) {
    int finished = 0;
    port->initialised = false;
    KitSDKUtils::OpenAdInterstitial("win_level", false, [&] { ++finished; });
    // With a port that has not started, finish runs before the call returns, so the caller is not
    // left waiting.
    EXPECT_EQ(finished, 1);

    port->initialised = true;
    KitSDKUtils::OpenAdInterstitial("win_level", true, [&] { ++finished; });
    EXPECT_EQ(finished, 1); // waiting for the advert
    EXPECT_TRUE(port->lastIsResume);
    // The first answer raises the count from 1 to 2. The second arrives for a finished advert and
    // must leave it at 2.
    port->kept(true);
    port->kept(false);
    EXPECT_EQ(finished, 2);
}

TEST(KitSDKUtilsCountTest, AppOpenCountIsStored) {
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    EXPECT_EQ(KitSDKUtils::AppOpenCount(), 0);
    KitSDKUtils::SetAppOpenCount(3);
    // Read directly from the store to pin the key under which the count is saved.
    EXPECT_EQ(engine::Prefs::GetInt("app_open_count"), 3);
}

} // namespace
