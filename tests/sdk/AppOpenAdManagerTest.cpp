/*
 * Exercises the app-open advert manager against a scripted advert service: when an advert counts
 * as available, which stored switches let it be shown, and what opening, payment, closing and
 * failed loads lead to. StartWithAd brings the manager up and hands back the scripted advert; a
 * test then fires the advert's callbacks by hand or sends the app away and back with ReturnToApp.
 * Results are read from counters on the service and the advert, from static flags of
 * MediationManager, and from the captured log and analytics. Those flags and the manager's hooks
 * are static, so they outlive a single test object.
 */
#include "sdk/appopen/AppOpenAdManager.h"
#include "engine/base/DeviceClock.h"
#include "sdk/mediation/AdCover.h"
#include "tests/sdk/AdTestFixture.h"

using sdk::AppOpenAdManager;
using sdk::AppState;
using sdk::MediationManager;

namespace {

class AppOpenAdManagerTest : public testsupport::AdTestFixture {
protected:
    AppOpenAdManagerTest() {
        auto owned = std::make_unique<engine::FixedClock>(1'700'000'000);
        // Ownership of the clock moves to DeviceClock on the next line, so this raw pointer is the
        // fixture's only way to advance it, and it must not be used once another clock is
        // installed.
        clock = owned.get();
        engine::DeviceClock::Install(std::move(owned));
        sdk::AdCover::Install([this] { ++coverOpens; }, [this] { ++coverCloses; });
        AppOpenAdManager::appOpenCount = [this] { return opens; };
        AppOpenAdManager::canOpenAdResume = [this] { return tutorialDone; };
    }
    ~AppOpenAdManagerTest() override {
        // The hooks and cover callbacks capture this fixture. Left in place, they would read
        // members of a destroyed object in the next test that reaches them.
        engine::DeviceClock::Install(nullptr);
        sdk::AdCover::Install(nullptr, nullptr);
        AppOpenAdManager::appOpenCount = [] { return 1; };
        AppOpenAdManager::canOpenAdResume = [] { return true; };
    }

    // The manager started and holding a freshly loaded advert.
    std::shared_ptr<testsupport::ScriptedAppOpenAd> StartWithAd() {
        appOpen = &AppOpenAdManager::Create(mobileAds);
        app.Step();
        appOpen->Init();
        // Running the held init callback leads to the first load request, which AnswerLoad then
        // answers. When this helper returns, the service's load counter stands at 1, and later
        // expectations count from there.
        mobileAds->pendingInit();
        return mobileAds->AnswerLoad();
    }
    void ReturnToApp() {
        mobileAds->RaiseAppState(AppState::Background);
        mobileAds->RaiseAppState(AppState::Foreground);
        // The check after a return to the foreground is delayed, so time moves just past that
        // delay before the caller looks at the result.
        app.Advance(AppOpenAdManager::RESUME_CHECK_SECONDS + 0.05);
    }

    std::shared_ptr<testsupport::ScriptedAppOpenSdk> mobileAds =
        std::make_shared<testsupport::ScriptedAppOpenSdk>();
    AppOpenAdManager* appOpen = nullptr;
    engine::FixedClock* clock = nullptr;
    int coverOpens = 0, coverCloses = 0;
    // Two opens means this is not the first one, so the first-open rule stays out of the way
    // unless a test sets 1.
    int opens = 2;
    bool tutorialDone = true;
};

TEST_F(AppOpenAdManagerTest, AnAdvertKeepsForFourHours) {
    auto ad = StartWithAd();
    EXPECT_TRUE(appOpen->IsAdAvailable());
    // 4 * 3600 - 1 = 14399 s is still inside the limit; the further 61 s make 14460, which is past
    // 14400.
    clock->Advance(4 * 3600 - 1);
    EXPECT_TRUE(appOpen->IsAdTimeValid());
    clock->Advance(61);
    EXPECT_FALSE(appOpen->IsAdTimeValid());
    // The scripted advert still says it can be shown here, so age alone makes it unavailable.
    EXPECT_FALSE(appOpen->IsAdAvailable());
    appOpen->ShowAppOpenAd();
    EXPECT_EQ(ad->shows, 0);
    // Load keeps an advert the service still calls showable, and replaces one it does not.
    appOpen->Load();
    EXPECT_EQ(mobileAds->loads, 1);
    ad->canShow = false;
    appOpen->Load();
    EXPECT_EQ(mobileAds->loads, 2);
    EXPECT_TRUE(ad->destroyed);
}

TEST_F(AppOpenAdManagerTest, StartUpShowingFollowsTheFirstOpenRule) {
    // With a count of 1 the show is refused until show_open_ads_first_open is set. The general
    // switch show_open_ads still wins afterwards: at 0 it blocks the show although the first-open
    // switch is on.
    opens = 1;
    auto ad = StartWithAd();
    appOpen->ShowAppOpenAd();
    EXPECT_EQ(ad->shows, 0);
    engine::Prefs::SetInt("show_open_ads_first_open", 1);
    appOpen->ShowAppOpenAd();
    EXPECT_EQ(ad->shows, 1);
    engine::Prefs::SetInt("show_open_ads", 0);
    appOpen->ShowAppOpenAd();
    EXPECT_EQ(ad->shows, 1);
    // A stored switch that is neither 0 nor 1: its default (on) with a warning.
    engine::Prefs::SetInt("show_open_ads", 7);
    appOpen->ShowAppOpenAd();
    EXPECT_EQ(ad->shows, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "show_open_ads = 7 is neither 0 nor 1"));
}

TEST_F(AppOpenAdManagerTest, OpenAndCloseStopTheGameAndLoadTheNextAdvert) {
    auto ad = StartWithAd();
    int closed = 0;
    auto sub = appOpen->OnAdClosedEvent.Subscribe([&] { ++closed; });
    // The callback is fired directly, without a show, so what follows comes from the manager's
    // reaction to the event alone.
    ad->onAdFullScreenContentOpened();
    EXPECT_TRUE(MediationManager::IsShowingAds);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // The amount is in millionths of the currency: 12,500 / 1,000,000 = 0.0125, the value expected
    // in the event below.
    ad->onAdPaid(12'500, "USD");
    ASSERT_EQ(analytics.size(), 1u);
    // Parameters are looked up by position, so reordering them in the impression event breaks
    // these two checks even if the names stay the same.
    EXPECT_EQ(std::get<std::string>(analytics[0].params[0].value), "Admob");
    EXPECT_DOUBLE_EQ(std::get<double>(analytics[0].params[4].value), 0.0125);
    ad->onAdFullScreenContentClosed();
    EXPECT_FALSE(MediationManager::IsShowingAds);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(coverCloses, 1);
    // One load came from the start and the second from the close, so a next advert is requested
    // without anyone asking.
    EXPECT_EQ(mobileAds->loads, 2);
}

TEST_F(AppOpenAdManagerTest, FailedLoadsRepeatUntilTheLoadingScreenStopsThem) {
    appOpen = &AppOpenAdManager::Create(mobileAds);
    app.Step();
    appOpen->Init();
    mobileAds->pendingInit();
    mobileAds->AnswerLoad(false);
    // The failed answer starts the next load at once: no frame is stepped between the answer and
    // this check.
    EXPECT_EQ(mobileAds->loads, 2);
    // The flag is set while the second load is still unanswered. Its failure is then the last one,
    // and the counter stays at 2.
    appOpen->StopLoopLoadAOA = true;
    mobileAds->AnswerLoad(false);
    EXPECT_EQ(mobileAds->loads, 2);
}

TEST_F(AppOpenAdManagerTest, ReturningToTheAppShowsTheAdvertUnderTheSwitches) {
    engine::Prefs::SetInt("show_open_ads_resume", 1);
    auto ad = StartWithAd();
    struct Case {
        const char* name;
        std::function<void()> before;
        int shows;
    };
    // The cases share one advert and run in this order for a reason. The second relies on the
    // first having used up the skip flag, and the last leaves resume_ads at 0, which would block
    // any case placed after it.
    std::vector<Case> cases = {
        {"skip after a banner click", [] { MediationManager::IsSkipResumeAds = true; }, 0},
        {"the return after that", [] {}, 1},
        {"another advert on screen", [] { MediationManager::IsShowingAds = true; }, 0},
        {"tutorial not done", [this] { tutorialDone = false; }, 0},
        {"resume adverts off", [] { engine::Prefs::SetInt("resume_ads", 0); }, 0},
    };
    for (auto& c : cases) {
        // The advert's show counter runs on through all the cases, so only the difference belongs
        // to this one.
        int before = ad->shows;
        c.before();
        ReturnToApp();
        EXPECT_EQ(ad->shows - before, c.shows) << c.name;
        EXPECT_FALSE(MediationManager::IsSkipResumeAds) << c.name;
        // Both values are put back because a case may have changed them, and a leftover would
        // block the next case.
        MediationManager::IsShowingAds = false;
        tutorialDone = true;
    }
    EXPECT_TRUE(log.Contains("show resume: valid=True, available=True, canshow=True"));
}

TEST_F(AppOpenAdManagerTest, ResumeInterstitialComesBehindTheCoverWhateverTheInterval) {
    engine::Prefs::SetInt("ads_interval", 600);
    // With app-open adverts switched off for resuming, the return falls to the interstitial
    // instead.
    engine::Prefs::SetInt("show_open_ads_resume", 0);
    StartManager();
    StartWithAd();
    MediationManager::IsSkipResumeAds = false; // set by the start, so the first return is quiet
    service->interstitialReady = true;
    ReturnToApp();
    EXPECT_EQ(coverOpens, 1);
    EXPECT_EQ(service->interstitialShows, 1);
    // The flag is already up before the service reports the opening, so a second advert is held
    // off in between as well.
    EXPECT_TRUE(MediationManager::IsShowingAds);
    service->listener->OnInterstitialOpened(service->Info());
    service->listener->OnInterstitialClosed(service->Info());
    EXPECT_EQ(coverCloses, 1);
    EXPECT_FALSE(MediationManager::IsShowingAds);
    // No interstitial ready: no cover either.
    service->interstitialReady = false;
    ReturnToApp();
    EXPECT_EQ(coverOpens, 1);
}

TEST_F(AppOpenAdManagerTest, ResumeChecksWaitInRealTime) {
    engine::Prefs::SetInt("show_open_ads_resume", 1);
    auto ad = StartWithAd();
    // A scale of 0 freezes game time. The advert can appear only if the resume check counts
    // unscaled time.
    engine::Time::SetTimeScale(0);
    ReturnToApp();
    EXPECT_EQ(ad->shows, 1);
}

TEST_F(AppOpenAdManagerTest, ImpressionsWaitForAnalyticsWithDoublingDelays) {
    analyticsUp = false;
    auto ad = StartWithAd();
    ad->onAdPaid(1000, "USD");
    // Tries fall 2 s and 2 + 4 = 6 s after the payment. The clock stands at 2.1 with analytics
    // down, then at 5.9 with analytics up but no try due, then at 6.1, when the waiting impression
    // goes out.
    app.Advance(2.1);
    EXPECT_TRUE(analytics.empty());
    analyticsUp = true;
    app.Advance(3.8); // the second try is 4 s after the first
    EXPECT_TRUE(analytics.empty());
    app.Advance(0.2);
    EXPECT_EQ(analytics.size(), 1u);
}

} // namespace
