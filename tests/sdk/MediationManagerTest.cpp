/*
 * Drives MediationManager against a scripted advert service and a stepped clock, then checks what
 * the caller, the game clock, the log and analytics get to see. A typical test calls StartManager,
 * sets what the service reports as ready, asks the manager for an advert and raises the service's
 * events by hand through service->listener. Answers collects the callback's results, so comparing
 * them with a one-element vector checks both the value and that it came exactly once. IsShowingAds
 * and the time scale are global state, which is why many tests check that both return to normal
 * after an advert ends.
 */
#include "engine/device/AppEvents.h"
#include "sdk/TL_Data.h"
#include "sdk/mediation/Banner.h"
#include "sdk/mediation/Interstitials.h"
#include "sdk/mediation/Rewarded.h"
#include "tests/sdk/AdTestFixture.h"

using sdk::MediationManager;
using testsupport::Answers;

namespace {

class MediationManagerTest : public testsupport::AdTestFixture {
protected:
    // An interstitial shown and closed by the service; returns the caller's answers.
    std::vector<bool> ShowAndClose(bool force) {
        Answers answers;
        service->interstitialReady = true;
        manager->ShowInterstitials(force, answers.Callback());
        // A refused request leaves IsShowingAds false, so no open or close is raised and the
        // refusal is the only answer returned.
        if (service->listener && MediationManager::IsShowingAds) {
            service->listener->OnInterstitialOpened(service->Info());
            service->listener->OnInterstitialClosed(service->Info());
        }
        return answers.results;
    }
};

TEST_F(MediationManagerTest, ShowingAdsStopsTheGameClockAndTellsOncePerChange) {
    StartManager();
    std::vector<bool> changes;
    auto sub = MediationManager::onAdsStateChange.Subscribe([&](bool v) { changes.push_back(v); });
    MediationManager::ToggleIsShowingAds(true);
    // The repeated true is no change and must not raise the event again: three toggles are
    // expected to give just {true, false}.
    MediationManager::ToggleIsShowingAds(true);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    double before = engine::Time::time();
    app.StepFrames(30);
    EXPECT_EQ(engine::Time::time(), before);
    MediationManager::ToggleIsShowingAds(false);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(MediationManagerTest, InterstitialIntervalCountsOnlyPlayTime) {
    engine::Prefs::SetInt("ads_interval", 10);
    StartManager();
    // The extra 0.05 puts the clock just past the 10-second interval, so the unforced show is
    // accepted.
    app.Advance(10.05);
    EXPECT_EQ(ShowAndClose(false), std::vector<bool>{true});
    // Right after a close the interval runs again: refused with the seconds left, forced not.
    app.Advance(4);
    EXPECT_EQ(ShowAndClose(false), std::vector<bool>{false});
    // 10 seconds less the 4 just played leaves 6. The searched text has to match the logged
    // wording letter for letter.
    EXPECT_TRUE(log.Contains("Interstitial threshold not reacherd 6"));
    EXPECT_EQ(ShowAndClose(true), std::vector<bool>{true});
    // Time at time scale 0 and inside a rewarded advert does not count; menus at scale 1 do.
    engine::Time::SetTimeScale(0);
    app.Advance(20);
    engine::Time::SetTimeScale(1);
    service->listener->OnRewardedOpened(service->Info("rewarded_video"));
    app.Advance(20);
    service->listener->OnRewardedClosed(service->Info("rewarded_video"));
    // Both stretches of 20 seconds are twice the interval, so an accepted show here would mean
    // that stopped or advert time had been counted.
    EXPECT_EQ(ShowAndClose(false), std::vector<bool>{false});
    app.Advance(10.05);
    EXPECT_EQ(ShowAndClose(false), std::vector<bool>{true});
}

TEST_F(MediationManagerTest, OutOfRangeIntervalFallsBackToTheDefaultWithAWarning) {
    engine::Prefs::SetInt("ads_interval", -5);
    StartManager();
    // The default is 30 seconds, so 5 seconds of play leave the 25 looked for below. A negative
    // interval taken as it stands would already have passed and let the show through.
    app.Advance(5);
    EXPECT_EQ(ShowAndClose(false), std::vector<bool>{false});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ads_interval = -5 is outside"));
    EXPECT_TRUE(log.Contains("not reacherd 25"));
}

TEST_F(MediationManagerTest, EveryInterstitialOutcomeAnswersOnce) {
    Answers notStarted;
    StartManager();
    // Makes the unit look as if it was never started. Forcing skips the interval but not this
    // check, and the caller still gets its false. The flag is restored because the cases below use
    // the same unit.
    manager->InterAd()->isInit = false;
    manager->ShowInterstitials(true, notStarted.Callback());
    manager->InterAd()->isInit = true;
    EXPECT_EQ(notStarted.results, std::vector<bool>{false});

    Answers notReady;
    service->interstitialReady = false;
    manager->ShowInterstitials(true, notReady.Callback());
    EXPECT_EQ(notReady.results, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("Interstitial Ad not ready"));
    // A refused show must not leave the showing state on, since that state is what stops the game
    // clock.
    EXPECT_FALSE(MediationManager::IsShowingAds);

    Answers failed;
    service->interstitialReady = true;
    manager->ShowInterstitials(true, failed.Callback());
    // The state turns on with the request itself, before the service has reported that anything
    // opened.
    EXPECT_TRUE(MediationManager::IsShowingAds);
    service->listener->OnInterstitialShowFailed("broken", service->Info());
    service->listener->OnInterstitialClosed(service->Info()); // a stray close after the failure
    EXPECT_EQ(failed.results, std::vector<bool>{false});
    EXPECT_FALSE(MediationManager::IsShowingAds);
    // One pause over all three requests shows that the two refused ones never touched the sound.
    // The number of resumes is left open because resuming more than once is accepted.
    EXPECT_EQ(soundPauses, 1);
    EXPECT_GE(soundResumes, 1);
}

TEST_F(MediationManagerTest, AnInterstitialThatNeverOpensTimesOutInRealTime) {
    StartManager();
    Answers stuck;
    service->interstitialReady = true;
    manager->ShowInterstitials(true, stuck.Callback());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The time scale is 0 while the advert is awaited, so the timeout can only run on unscaled
    // time. The two steps land 0.1 seconds before and 0.1 seconds after the limit, to show that
    // the answer comes neither early nor late.
    app.Advance(sdk::Interstitials::OPEN_TIMEOUT_SECONDS - 0.1);
    EXPECT_TRUE(stuck.results.empty());
    app.Advance(0.2);
    EXPECT_EQ(stuck.results, std::vector<bool>{false});
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "did not open"));
}

TEST_F(MediationManagerTest, DisplaysAreCountedOverTheInstallationWithTwentyNumberedEvents) {
    // With 19 displays already stored, the two shows become numbers 20 and 21. Number 20 still
    // gets its own numbered event and 21 does not, while the unnumbered event is sent for both.
    engine::Prefs::SetInt("af_inters_displayed_times", 19);
    StartManager();
    ShowAndClose(true);
    ShowAndClose(true);
    EXPECT_EQ(sdk::TL_Data::AFInterDisplayedTime(), 21);
    EXPECT_EQ(CountAF("af_inters_displayed_20"), 1);
    EXPECT_EQ(CountAF("af_inters_displayed_21"), 0);
    EXPECT_EQ(CountAF("af_inters_displayed"), 2);
    EXPECT_EQ(CountAF("af_inters_ad_eligible"), 2);
}

TEST_F(MediationManagerTest, FailedLoadsRetryWithDoublingDelaysCappedAt64Seconds) {
    StartManager();
    // Loads requested during start-up are taken as the baseline, so only the retries are timed.
    int loads = service->interstitialLoads;
    std::vector<double> waits;
    for (int failure = 1; failure <= 7; ++failure) {
        service->listener->OnInterstitialLoadFailed("no fill");
        double waited = 0;
        // The bound of 100 seconds lies above the longest expected wait of 64, so a retry that
        // never comes ends the loop and fails the comparison instead of hanging the test.
        while (service->interstitialLoads == loads && waited < 100) {
            app.Step(0.25);
            waited += 0.25;
        }
        loads = service->interstitialLoads;
        waits.push_back(waited);
    }
    // The wait is 2 to the power of the failure count: the fifth gives 32 and the sixth 64. The
    // seventh would give 128 and is held at 64. The tolerance of 0.3 covers one polling step of
    // 0.25.
    std::vector<double> expected{2, 4, 8, 16, 32, 64, 64};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(waits[i], expected[i], 0.3) << "failure " << i + 1;
    }
    // A successful load clears the count, so the doubling does not carry on from the earlier
    // failures.
    service->listener->OnInterstitialReady(service->Info());
    EXPECT_EQ(manager->InterAd()->retryAttempt, 0);
}

TEST_F(MediationManagerTest, EveryRewardedOutcomeAnswersOnce) {
    StartManager();
    auto info = service->Info("rewarded_video");
    // One row per outcome: script plays the service's events after the request (null plays none),
    // wait is how many seconds then pass, and expected is the single answer the caller must get.
    struct Case {
        const char* name;
        bool available;
        std::function<void(testsupport::ScriptedMediationSdk&)> script;
        double wait;
        bool expected;
    };
    std::vector<Case> cases = {
        {"not available", false, nullptr, 0, false},
        {"watched, then closed", true,
         [&](auto& s) {
             s.listener->OnRewardedOpened(info);
             s.listener->OnRewardedRewarded(info);
             s.listener->OnRewardedClosed(info);
         },
         1, true},
        {"closed, reward just after", true,
         [&](auto& s) {
             s.listener->OnRewardedOpened(info);
             // The close arrives before the reward. Answering false at once on the close would
             // lose the reward, so the true expected here requires the manager to hold its answer
             // open for a short time.
             s.listener->OnRewardedClosed(info);
             s.listener->OnRewardedRewarded(info);
         },
         1, true},
        {"closed early", true,
         [&](auto& s) {
             s.listener->OnRewardedOpened(info);
             s.listener->OnRewardedClosed(info);
         },
         1, false},
        {"show failed", true, [&](auto& s) { s.listener->OnRewardedShowFailed("broken", info); }, 0,
         false},
        {"never opens", true, nullptr, sdk::Rewarded::OPEN_TIMEOUT_SECONDS + 0.2, false},
    };
    // All rows run on the same manager, so each one also relies on the row before having left no
    // pending answer or showing state behind.
    for (auto& c : cases) {
        Answers answers;
        service->rewardedAvailable = c.available;
        manager->ShowRewarded(answers.Callback());
        // Calling an empty std::function throws, so the rows without a script skip this step.
        if (c.script) {
            c.script(*service);
        }
        app.Advance(c.wait);
        EXPECT_EQ(answers.results, std::vector<bool>{c.expected}) << c.name;
        EXPECT_FALSE(MediationManager::IsShowingAds) << c.name;
        EXPECT_EQ(engine::Time::timeScale(), 1) << c.name;
    }
    EXPECT_TRUE(log.Contains("Rewarded Ad not ready"));
}

TEST_F(MediationManagerTest, QuittingDuringARewardedAdvertAnswersFalseOnce) {
    StartManager();
    Answers answers;
    service->rewardedAvailable = true;
    manager->ShowRewarded(answers.Callback());
    service->listener->OnRewardedOpened(service->Info("rewarded_video"));
    // The quit, the late close and the extra second may produce only one answer between them, and
    // it is false because no reward was reported.
    engine::AppEvents::Current().RequestQuit();
    service->listener->OnRewardedClosed(service->Info("rewarded_video"));
    app.Advance(1);
    EXPECT_EQ(answers.results, std::vector<bool>{false});
}

TEST_F(MediationManagerTest, ImpressionsAreSentOrQueuedUntilAnalyticsIsUp) {
    analyticsUp = false;
    StartManager();
    sdk::ImpressionData data{service->Info(), 0.012};
    service->listener->OnImpressionData(data);
    // An impression without a revenue value is dropped, not queued: the list holds one entry after
    // two reports.
    service->listener->OnImpressionData({service->Info(), std::nullopt});
    EXPECT_TRUE(analytics.empty());
    ASSERT_EQ(manager->_listTempImpressionData.size(), 1u);
    analyticsUp = true;
    // Checked first because the next line calls the hook, which is only there if something
    // registered for it during start-up.
    ASSERT_TRUE(onAnalyticsReady);
    onAnalyticsReady();
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(analytics[0].name, "ad_impression");
    std::vector<std::string> names;
    for (auto& p : analytics[0].params) {
        names.push_back(p.name);
    }
    // The order matters as well as the names, because the next check reads the value by its index
    // 5. std::get also throws if the revenue was not stored as a double.
    EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                               "ad_format", "currency", "value"}));
    EXPECT_DOUBLE_EQ(std::get<double>(analytics[0].params[5].value), 0.012);
    // The queue has to be emptied after sending, or the same revenue could be reported again.
    EXPECT_TRUE(manager->_listTempImpressionData.empty());
    EXPECT_TRUE(log.Contains("==> Log ads revenue: NetworkName: scripted"));
}

TEST_F(MediationManagerTest, BannerIsLoadedHiddenShownOnRequestAndAClickSkipsTheNextResume) {
    // Creates the manager by hand instead of through StartManager, so that a banner request can be
    // made before Init.
    manager = &MediationManager::Create(service);
    manager->ShowBanner(true); // before the unit is set up: lost
    manager->Init();
    EXPECT_FALSE(manager->IsShowBanner());
    manager->OnInitCompleted();
    EXPECT_EQ(service->bannerLoads, 1);
    EXPECT_FALSE(manager->IsShowBanner());
    manager->ShowBanner(true);
    EXPECT_TRUE(manager->IsShowBanner());
    EXPECT_EQ(service->bannerDisplays, 1);
    // Cleared first, so that the true found after the click can only come from the click.
    MediationManager::IsSkipResumeAds = false;
    service->listener->OnBannerClicked(service->Info("banner"));
    EXPECT_TRUE(MediationManager::IsSkipResumeAds);
    service->listener->OnBannerLoadFailed("no fill");
    // The first retry delay is 2 seconds, so 2.1 seconds are enough for the second load.
    app.Advance(2.1);
    EXPECT_EQ(service->bannerLoads, 2);
}

} // namespace
