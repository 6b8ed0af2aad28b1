/*
 * Runs the house advert network together with its on-screen view and checks the events it reports,
 * with time moved by hand. Start builds both from the current settings, joins them, sets the
 * listener and then calls Init, so settings have to be changed before Start. Loads take time and
 * are awaited with StepUntil, while shows and taps act on the view and are usually followed by a
 * step before their events are checked. The event log keeps growing until a test clears it.
 */
#include "sdk/services/ads/HouseAdNetwork.h"
#include "engine/device/AppEvents.h"
#include "engine/device/WorldControls.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "kit/gui/RegisterKitComponents.h"
#include "sdk/services/ads/HouseAdView.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using sdk::AdInfo;
using sdk::HouseAdNetwork;

namespace {

// Writes down every event of the network, by name.
struct EventLog : sdk::MediationSdkListener {
    std::vector<std::string> events;
    void Add(std::string e) { events.push_back(std::move(e)); }
    bool Has(const std::string& e) const {
        // The whole text must match, so waiting for "inter load failed: no fill" is not satisfied
        // by the longer message about no creative being left.
        return std::find(events.begin(), events.end(), e) != events.end();
    }
    void OnInitCompleted() override { Add("init"); }
    void OnImpressionData(const sdk::ImpressionData& d) override {
        // Missing and zero revenue get a different name, so a check for "impression" also proves
        // that the revenue was positive.
        Add(d.revenue && *d.revenue > 0 ? "impression" : "impression without revenue");
    }
    void OnInterstitialReady(const AdInfo&) override { Add("inter ready"); }
    void OnInterstitialLoadFailed(const std::string& e) override { Add("inter load failed: " + e); }
    void OnInterstitialOpened(const AdInfo&) override { Add("inter opened"); }
    void OnInterstitialShowFailed(const std::string& e, const AdInfo&) override {
        Add("inter show failed: " + e);
    }
    void OnInterstitialClosed(const AdInfo&) override { Add("inter closed"); }
    void OnRewardedOpened(const AdInfo&) override { Add("rewarded opened"); }
    void OnRewardedClosed(const AdInfo&) override { Add("rewarded closed"); }
    void OnRewardedAvailable(const AdInfo&) override { Add("rewarded available"); }
    void OnRewardedShowFailed(const std::string& e, const AdInfo&) override {
        Add("rewarded show failed: " + e);
    }
    void OnRewardedRewarded(const AdInfo&) override { Add("rewarded rewarded"); }
    void OnBannerLoaded(const AdInfo&) override { Add("banner loaded"); }
    void OnBannerLoadFailed(const std::string& e) override { Add("banner load failed: " + e); }
    void OnBannerClicked(const AdInfo&) override { Add("banner clicked"); }
};

class HouseAdNetworkTest : public ::testing::Test {
protected:
    HouseAdNetworkTest() {
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        kit::RegisterKitComponents();
        // Chance is taken out: each load is filled, no show fails, and a load takes 0.5 s without
        // jitter. Tests change single values from this base.
        settings.fillRate = 1;
        settings.showFailureRate = 0;
        settings.loadSeconds = 0.5;
        settings.loadJitterSeconds = 0;
    }
    ~HouseAdNetworkTest() override {
        // The network holds a pointer to events, which is declared later and so destroyed earlier.
        // Resetting the network here ends it while its listener still exists.
        network.reset();
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(previousRoot);
    }
    void Start(std::vector<sdk::HouseAdCreative> creatives = {}) {
        // An empty list stands for the shipped creatives, so a test cannot use it to ask for a
        // network without any.
        if (creatives.empty()) {
            auto loaded = sdk::HouseAdCreatives::Load();
            ASSERT_TRUE(loaded) << loaded.Error();
            creatives = loaded.Value();
        }
        network = HouseAdNetwork::Create(settings, creatives, 7);
        view = sdk::HouseAdView::Create();
        ASSERT_NE(view, nullptr);
        network->AttachView(*view);
        // The listener is set before Init so that no event raised from there on is lost.
        network->SetListener(&events);
        network->Init("test");
    }
    bool StepUntil(const std::string& event) {
        // Returns at once if the event is already in the log, so clear the log before waiting for
        // a second one of the same name.
        return app.StepUntilWorkersDone([&] { return events.Has(event); });
    }
    void Tap(const char* button) {
        auto* root = &view->gameObject();
        std::vector<engine::Button*> buttons = root->GetComponentsInChildren<engine::Button>();
        for (auto* b : buttons) {
            // A button that exists but is inactive counts as missing, so tapping a close button
            // before it appears fails the test.
            if (b->gameObject().name() == button && b->gameObject().activeInHierarchy()) {
                b->Click();
                return;
            }
        }
        ADD_FAILURE() << "no active button " << button;
    }

    testsupport::TestApp app;
    testsupport::CapturedLog log;
    std::filesystem::path previousRoot;
    sdk::AdNetworkSettings settings;
    std::shared_ptr<HouseAdNetwork> network;
    sdk::HouseAdView* view = nullptr;
    EventLog events;
};

TEST_F(HouseAdNetworkTest, ALoadedCardIsOnScreenInTheFrameOfTheShow) {
    Start();
    network->LoadInterstitial();
    ASSERT_TRUE(StepUntil("inter ready"));
    network->ShowInterstitial();
    ASSERT_TRUE(view->IsFullScreenUp());
    auto picture = view->gameObject().GetComponentsInChildren<engine::Image>(true);
    // Pixels are checked before any frame is stepped after the show, so the picture must have been
    // decoded while the advert was loading.
    bool decoded = false;
    for (auto* image : picture) {
        if (image->gameObject().name() == "Picture" && image->sprite) {
            decoded = image->sprite->texture()->HasPixels();
        }
    }
    EXPECT_TRUE(decoded);
    app.Step();
    EXPECT_TRUE(events.Has("inter opened"));
    EXPECT_TRUE(events.Has("impression"));
    // The close button comes after the delay, and closing reports the close.
    app.Advance(settings.interstitialCloseSeconds + 0.1);
    Tap("HouseAdClose");
    app.Step();
    EXPECT_TRUE(events.Has("inter closed"));
    EXPECT_FALSE(view->IsFullScreenUp());
}

TEST_F(HouseAdNetworkTest, ARewardedAdvertRewardsOnlyWhenWatchedToTheEnd) {
    settings.rewardedSeconds = 3;
    Start();
    // No rewarded load is requested here: Init alone leads to one, and after a close the next
    // follows by itself.
    ASSERT_TRUE(StepUntil("rewarded available"));
    network->ShowRewarded();
    Tap("HouseAdClose"); // asks first
    EXPECT_TRUE(view->IsAskingToClose());
    // 5 s is more than the whole countdown of 3 s, so if it ran on behind the question, the check
    // for 3 s left would fail.
    app.Advance(5); // the countdown stands while asking
    Tap("HouseAdKeepWatching");
    EXPECT_EQ(view->RewardSecondsLeft(), 3);
    app.Advance(3.1);
    EXPECT_TRUE(events.Has("rewarded rewarded"));
    Tap("HouseAdClose");
    app.Step();
    EXPECT_TRUE(events.Has("rewarded closed"));

    // Closing early: asked once, then the second early close forfeits without asking.
    events.events.clear();
    // The log was cleared just before, so this waits for a new advert and not for the entry of the
    // first one.
    ASSERT_TRUE(StepUntil("rewarded available"));
    network->ShowRewarded();
    Tap("HouseAdClose");
    Tap("HouseAdKeepWatching");
    Tap("HouseAdClose");
    EXPECT_FALSE(view->IsFullScreenUp());
    // 4 s is longer than the countdown, which shows that no reward arrives late after the early
    // close.
    app.Advance(4);
    EXPECT_TRUE(events.Has("rewarded closed"));
    EXPECT_FALSE(events.Has("rewarded rewarded"));
}

TEST_F(HouseAdNetworkTest, CreativesWithoutAPictureAreSkippedAndNoneLeftIsNoFill) {
    sdk::HouseAdCreative broken{"broken", "Nobody", "Missing", "Go", "Sprites/Ads/not_there", ""};
    auto good = sdk::HouseAdCreatives::Load().Value().front();
    // Both creatives point to a picture that does not exist. Each is skipped with an error in the
    // log, and the load fails only when none remains.
    Start({broken, broken});
    network->LoadInterstitial();
    ASSERT_TRUE(StepUntil("inter load failed: no fill (no creative left)"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "creative 'broken' skipped"));

    events.events.clear();
    Start({broken, good});
    for (int i = 0; i < 4; ++i) { // whichever is drawn first, the good one serves
        network->LoadInterstitial();
        ASSERT_TRUE(StepUntil("inter ready"));
        network->ShowInterstitial();
        // Closed directly through the view, so the delay of the close button does not have to pass
        // in each round.
        view->CloseFullScreen();
        app.Step();
        events.events.clear();
    }
}

TEST_F(HouseAdNetworkTest, NoFillFailsEveryLoadAndStaleAdvertsExpire) {
    settings.fillRate = 0;
    Start();
    network->LoadInterstitial();
    ASSERT_TRUE(StepUntil("inter load failed: no fill"));
    // Showing without a loaded advert does not open anything; it is reported as a failed show with
    // the reason "not ready".
    network->ShowInterstitial();
    app.Step();
    EXPECT_TRUE(events.Has("inter show failed: not ready"));

    settings.fillRate = 1;
    settings.expireSeconds = 2;
    events.events.clear();
    // The first network was built with a fill rate of 0, so a new one is started to pick up the
    // changed settings.
    Start();
    network->LoadInterstitial();
    ASSERT_TRUE(StepUntil("inter ready"));
    EXPECT_TRUE(network->IsInterstitialReady());
    app.Advance(2.1);
    EXPECT_FALSE(network->IsInterstitialReady());
    // An advert that waited 2.1 s with a limit of 2 is withdrawn without being shown, and the
    // listener hears of it as a failed load.
    EXPECT_TRUE(events.Has("inter load failed: expired"));
}

TEST_F(HouseAdNetworkTest, TheDevicesAdvertOutcomeOverridesTheConfiguredOdds) {
    struct Case {
        const char* outcome;
        double fillRate;
        const char* loaded;
        const char* shown;
    } cases[] = {
        {"no-fill", 1, "inter load failed: no fill", "inter show failed: not ready"},
        {"fill", 0, "inter ready", "inter opened"},
        {"fail-show", 1, "inter ready", "inter show failed: the creative failed to open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        engine::WorldControls::Set(engine::WorldControls::ADS, c.outcome);
        settings.fillRate = c.fillRate;
        events.events.clear();
        Start();
        network->LoadInterstitial();
        ASSERT_TRUE(StepUntil(c.loaded));
        network->ShowInterstitial();
        app.Step();
        EXPECT_TRUE(events.Has(c.shown));
        view->CloseFullScreen();
        app.Step();
    }
    // The override is static and would decide the adverts of later tests if it stayed set.
    engine::WorldControls::Reset();
}

TEST_F(HouseAdNetworkTest, TheCountdownStandsWhileTheAppIsInTheBackground) {
    settings.rewardedSeconds = 3;
    Start();
    ASSERT_TRUE(StepUntil("rewarded available"));
    network->ShowRewarded();
    // 1 s is watched, the 10 s in the background do not count, and 2.1 s more make 3.1, just past
    // the 3 s needed.
    app.Advance(1);
    engine::AppEvents::Current().SetPaused(true);
    app.Advance(10);
    EXPECT_FALSE(events.Has("rewarded rewarded"));
    engine::AppEvents::Current().SetPaused(false);
    app.Advance(2.1);
    EXPECT_TRUE(events.Has("rewarded rewarded"));
}

TEST_F(HouseAdNetworkTest, QuittingDuringAnAdvertReportsItsCloseAtOnce) {
    Start();
    ASSERT_TRUE(StepUntil("rewarded available"));
    network->ShowRewarded();
    app.Step();
    engine::AppEvents::Current().RequestQuit();
    // No frame is stepped after the quit request, since an app that is ending may not get one: the
    // close has to be reported inside the call.
    EXPECT_TRUE(events.Has("rewarded closed"));
    EXPECT_FALSE(events.Has("rewarded rewarded"));
}

TEST_F(HouseAdNetworkTest, TheBannerShowsWhenLoadedAndCountsItsClicks) {
    Start();
    // Display is asked for before anything is loaded; the request is remembered, and the banner
    // appears once the load is done.
    network->DisplayBanner();
    network->LoadBanner();
    ASSERT_TRUE(StepUntil("banner loaded"));
    EXPECT_TRUE(view->IsBannerUp());
    Tap("HouseAdBanner");
    app.Step();
    EXPECT_TRUE(events.Has("banner clicked"));
    EXPECT_EQ(network->Clicks(), 1);
    network->HideBanner();
    EXPECT_FALSE(view->IsBannerUp());
}

TEST(AdNetworkSettingsTest, ModesAndRemoteValues) {
    EXPECT_EQ(sdk::AdNetworkSettings::ForMode("no-fill").Value().fillRate, 0);
    EXPECT_TRUE(sdk::AdNetworkSettings::ForMode("stuck").Value().stuck);
    auto bad = sdk::AdNetworkSettings::ForMode("lots");
    ASSERT_FALSE(bad);
    // The error for an unknown mode names the valid ones, so a mistyped setting can be corrected
    // from the message.
    EXPECT_NE(bad.Error().find("no-fill"), std::string::npos);

    testsupport::CapturedLog log;
    sdk::AdNetworkSettings s;
    s.ApplyRemote([](const std::string& key) -> std::optional<int> {
        // 40 percent becomes a rate of 0.4. The 250 below cannot be a percentage, so that rate
        // keeps its default and a warning names the key, while keys answered with nullopt have no
        // remote value to apply.
        if (key == sdk::AdNetworkSettings::REMOTE_FILL_PERCENT) {
            return 40;
        }
        if (key == sdk::AdNetworkSettings::REMOTE_FAIL_PERCENT) {
            return 250;
        }
        return std::nullopt;
    });
    EXPECT_DOUBLE_EQ(s.fillRate, 0.4);
    EXPECT_DOUBLE_EQ(s.showFailureRate, sdk::AdNetworkSettings{}.showFailureRate);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "house_ads_fail_percent = 250"));
}

} // namespace
