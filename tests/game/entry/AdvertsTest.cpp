/*
 * Runs the advert stack from request to answer: KitSDKUtils asks for an advert, the house view
 * shows it, its buttons close it, and the tests record what the callback gets. Start picks how the
 * house network behaves and finds the view, so it must come before Tap. Answers go into a vector
 * and not a bool, so that a second call of the same callback would show.
 */
#include "game/entry/Adverts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "game/data/GameData.h"
#include "kit/sdk/KitSDKUtils.h"
#include "sdk/mediation/AdServices.h"
#include "sdk/mediation/MediationManager.h"
#include "sdk/services/ads/HouseAdView.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using sdk::MediationManager;

namespace {

// The whole advert stack of the game over the house network, driven through the card's buttons.
class AdvertsTest : public ::testing::Test {
protected:
    AdvertsTest() {
        engine::Prefs::Use(engine::PrefStore::OpenInMemory());
        sdk::AdServices::Reset();
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
        // The count of watched videos is read from this instance.
        game::GameData::SetInstance(game::GameData::CreateGameData());
        sdk::AdServices hooks;
        hooks.pauseAllSound = [this] { ++pauses; };
        hooks.resumeAllSound = [this] { ++resumes; };
        sdk::AdServices::Install(std::move(hooks));
    }
    ~AdvertsTest() override {
        // The sound hooks hold a pointer to this fixture, so they are dropped before its counters
        // go.
        sdk::AdServices::Reset();
        kit::KitSDKUtils::SetAdPort(nullptr);
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(previousRoot);
    }
    void Start(const char* mode) {
        game::AdvertsOptions options;
        options.mode = mode;
        // Keeps an app-open advert from appearing ahead of the one a test asks for.
        options.appOpenAtStart = false;
        ASSERT_TRUE(game::Adverts::Install(options));
        game::Adverts::Start();
        view = engine::GameObject::Find("HouseAds")->GetComponent<sdk::HouseAdView>();
    }
    // Clicks the first button of that name under the view. A missing one is recorded as a failure
    // and the test goes on.
    void Tap(const char* name) {
        for (auto* b : view->gameObject().GetComponentsInChildren<engine::Button>()) {
            if (b->gameObject().name() == name) {
                b->Click();
                return;
            }
        }
        ADD_FAILURE() << "no active button " << name;
    }
    // An advert has to load first, so this steps frames until the manager reports a rewarded one.
    bool WaitForRewarded() {
        return app.StepUntilWorkersDone(
            [] { return MediationManager::Instance()->IsRewardedAvailable(); });
    }

    testsupport::TestApp app;
    std::filesystem::path previousRoot;
    sdk::HouseAdView* view = nullptr;
    int pauses = 0, resumes = 0;
};

TEST_F(AdvertsTest, WatchingToTheEndRewardsOnceAndClosingEarlyForfeits) {
    Start("always-fill");
    ASSERT_TRUE(WaitForRewarded());
    std::vector<bool> answers;
    kit::KitSDKUtils::OpenAdReward("hint", [&](bool r) { answers.push_back(r); });
    EXPECT_TRUE(view->IsFullScreenUp());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(pauses, 1);
    // The advert runs on although the time scale is 0; 15.2 s is long enough to earn the reward.
    app.Advance(15.2);
    Tap("HouseAdClose");
    // Gives the answer time to arrive after the close, and a wrong second one time to show up.
    app.Advance(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(game::GameData::Instance()->NumberOfVideoAdsWatched(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(resumes, 1);

    answers.clear();
    ASSERT_TRUE(WaitForRewarded());
    kit::KitSDKUtils::OpenAdReward("hint", [&](bool r) { answers.push_back(r); });
    app.Advance(2);
    Tap("HouseAdClose");
    // An early close asks for confirmation first; only this second button ends the advert, and the
    // answer is then false.
    Tap("HouseAdConfirmClose");
    app.Advance(1);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // Still 1 from the first advert: a forfeited one is not counted.
    EXPECT_EQ(game::GameData::Instance()->NumberOfVideoAdsWatched(), 1);
}

TEST_F(AdvertsTest, NoFillAndStuckAdvertsStillAnswerOnce) {
    Start("no-fill");
    app.Advance(3);
    std::vector<bool> answers;
    int finished = 0;
    kit::KitSDKUtils::OpenAdReward("hint", [&](bool r) { answers.push_back(r); });
    kit::KitSDKUtils::OpenAdInterstitial("win_level", true, [&] { ++finished; });
    // No frame runs between the requests and these checks, so with nothing loaded both callbacks
    // are answered at once.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(finished, 1);
}

TEST_F(AdvertsTest, AStuckAdvertAnswersFalseAfterTheTimeOut) {
    Start("stuck");
    ASSERT_TRUE(WaitForRewarded());
    std::vector<bool> answers;
    kit::KitSDKUtils::OpenAdReward("hint", [&](bool r) { answers.push_back(r); });
    // This advert counts as available but gives no answer of its own; the 6 s below outlast the
    // time-out, which answers false.
    EXPECT_TRUE(answers.empty());
    app.Advance(6);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // The time-out must also leave game time running, or the game would stay frozen.
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

} // namespace
