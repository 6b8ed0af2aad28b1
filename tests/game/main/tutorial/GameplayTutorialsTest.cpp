/*
 * Tests the chain of guided steps on level 1 and the overlay shown after a first wrong tap. Begin
 * opens step 1, and closing step 1 or 2 selects its cat and opens the next; closing step 3 marks
 * the guided level done and starts the free hint. The steps share the controller's camera and
 * cats, and their progress lives in GameData and one-shot flags, so the fixture clears the
 * analytics flags before each test. Panels are placed and the camera zooms over time, so tests
 * advance the app before reading positions.
 */
#include "tests/game/main/lose/ScreenContentFixture.h"

#include "engine/input/Input.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/EventConfig.h"
#include "game/data/GameData.h"
#include "game/main/CatObject.h"
#include "game/main/tutorial/GameplayTutorials.h"
#include "game/main/tutorial/Tutorial01Controller.h"
#include "game/main/tutorial/Tutorial02Controller.h"
#include "game/main/tutorial/Tutorial03Controller.h"
#include "game/main/tutorial/Tutorial04Controller.h"
#include "sdk/FirebaseManager.h"
#include "tests/support/CapturedLog.h"

#include <algorithm>
#include <string>

namespace gamecontrollertest {
namespace {

using game::GameData;
using game::GameplayTutorials;

// Level 1 with nine cats, among them the two the guided steps point at (9 low on the left, 4
// high on the right), started as the gameplay screen starts it: interaction off while step 1 opens,
// then on.
class GameplayTutorialsTest : public ScreenContentFixture {
protected:
    GameplayTutorials* flow = nullptr;

    void SetUp() override {
        ScreenContentFixture::SetUp();
        // The level is not started here, so a test can still swap the cat list before calling
        // StartLevel.
        cats = {{1, -6, 8}, {2, 0, 0},   {3, 6, -9}, {4, 5, 6},  {5, -7, 12},
                {6, 7, 12}, {7, 0, -12}, {8, -3, 3}, {9, -5, -4}};
        // The one-shot flags remember a set value in memory past the store they were set in.
        game::EventConfig::SetStartTutorial(false);
        game::EventConfig::SetFinishTutorial(false);
        flow = GameplayTutorials::Create();
        ASSERT_TRUE(flow->tutorial01 && flow->tutorial02 && flow->tutorial03 && flow->tutorial04);
    }
    void StartLevel(int level) {
        PlayLevel(level);
        controller->SetCanInteract(false);
        flow->Begin(*controller);
        controller->SetCanInteract(true);
    }
    // Counts exact name matches among the events still pending, so a result of 1 also proves that
    // nothing was sent twice.
    static int Sent(const std::string& name) {
        const auto& events = sdk::FirebaseManager::Instance()->PendingEvents();
        return static_cast<int>(std::count(events.begin(), events.end(), name));
    }
    // Where a pointer sits on the screen, in pixels.
    static engine::Vec2 PointerOnScreen(const engine::Ref<engine::RectTransform>& pointer) {
        return pointer->ScreenPosition();
    }
    bool Found(int id) const { return !Cat(id)->CanActive(); }
    // The camera keeps its size between zoom.x and zoom.y, so the size a step asks for, such as
    // 14, is reached only if it lies in that range; otherwise the nearer end is expected.
    float Clamped(float size) const {
        engine::Vec2 zoom = controller->GetCameraZoomSize();
        return std::clamp(size, zoom.x, zoom.y);
    }
    void Touch(engine::TouchPhase phase) {
        engine::Input::Current().FeedTouch(0, {540, 960}, phase);
        app.Step();
    }
};

TEST_F(GameplayTutorialsTest, TheGuidedLevelFindsCatsNineAndFourThenGivesTheFreeHint) {
    StartLevel(1);
    float startSize = camera->orthographicSize;
    auto& step1 = *flow->tutorial01;
    EXPECT_TRUE(step1.IsShowing());
    EXPECT_FALSE(step1.container->gameObject().activeSelf()) << "placed before it shows";
    app.Advance(0.5);
    ASSERT_TRUE(step1.container->gameObject().activeSelf());
    EXPECT_EQ(step1.GetCatObject(), Cat(9));
    engine::Vec2 at = ScreenOf(Cat(9)->transform().position());
    EXPECT_NEAR(PointerOnScreen(step1.container).x, at.x, 1);
    EXPECT_NEAR(PointerOnScreen(step1.container).y, at.y, 1);
    EXPECT_FLOAT_EQ(camera->orthographicSize, startSize) << "step 1 does not zoom";
    EXPECT_EQ(Sent("start_tutorial"), 1);

    step1.button->Click();
    EXPECT_TRUE(Found(9));
    auto& step2 = *flow->tutorial02;
    ASSERT_TRUE(step2.IsShowing());
    EXPECT_TRUE(step2.container->gameObject().activeSelf());
    // Step 2 has two parts: its first container asks for the zoom and a full second changes
    // nothing; only after the touch does the second container point at cat 4.
    app.Advance(1);
    EXPECT_FALSE(step2.container2->gameObject().activeSelf()) << "waits for the zoom";
    Touch(engine::TouchPhase::Began); // a single tap counts as the zoom
    Touch(engine::TouchPhase::Ended);
    EXPECT_FALSE(step2.container->gameObject().activeSelf());
    app.Advance(0.5);
    EXPECT_NEAR(camera->orthographicSize, Clamped(14), 1e-3);
    ASSERT_TRUE(step2.container2->gameObject().activeSelf());
    EXPECT_EQ(step2.GetCatObject(), Cat(4));
    EXPECT_NEAR(PointerOnScreen(step2.container2).x, ScreenOf(Cat(4)->transform().position()).x, 1);

    step2.button->Click();
    EXPECT_TRUE(Found(4));
    EXPECT_FALSE(step2.IsShowing());
    auto& step3 = *flow->tutorial03;
    ASSERT_TRUE(step3.gameObject().activeSelf());
    app.Advance(0.5);
    EXPECT_NEAR(camera->orthographicSize, Clamped(20), 1e-3);
    EXPECT_FALSE(GameData::GameplayTutorial()) << "only the last step ends the guided level";

    // Captured from just before the last click, since the line about tutorial 4 is logged during
    // it.
    testsupport::CapturedLog log;
    step3.button->Click();
    EXPECT_FALSE(step3.gameObject().activeSelf());
    EXPECT_TRUE(GameData::GameplayTutorial());
    EXPECT_EQ(engine::Prefs::GetInt("gameplay_tutorial", 0), 1);
    EXPECT_EQ(Sent("finish_tutorial"), 1);
    EXPECT_TRUE(log.Contains("===> show tutorial (4)"));
    EXPECT_EQ(controller->AllHints().size(), 1u) << "the free hint";
    EXPECT_FALSE(controller->IsEnableInteract()) << "while the hint runs";
    EXPECT_FALSE(flow->IsGuiding());
    EXPECT_EQ(controller->CurrentCatFoundCount(), 2);
}

// Quitting in the middle starts the guided level over, but its analytics go out once; once done,
// a replay of level 1 shows nothing.
TEST_F(GameplayTutorialsTest, TheGuidedLevelsEventsGoOutOncePerInstallation) {
    StartLevel(1);
    app.Advance(0.5);
    flow->tutorial01->button->Click();
    // A second flow on the same controller plays the part of a restart: it opens step 1 again, but
    // the one-shot flag stops a second start_tutorial.
    auto* again = GameplayTutorials::Create();
    again->Begin(*controller);
    app.Advance(0.5);
    EXPECT_TRUE(again->tutorial01->IsShowing());
    EXPECT_EQ(Sent("start_tutorial"), 1);
    // Step 3 is shown directly, skipping step 2, because its button alone marks the guided level
    // done. The replay closes it a second time, and finish_tutorial must still count 1.
    flow->tutorial03->Show(*controller);
    flow->tutorial03->button->Click();
    auto* replay = GameplayTutorials::Create();
    replay->tutorial03->Show(*controller);
    replay->tutorial03->button->Click();
    EXPECT_EQ(Sent("finish_tutorial"), 1);
    auto* done = GameplayTutorials::Create();
    done->Begin(*controller);
    EXPECT_FALSE(done->tutorial01->IsShowing());
    EXPECT_FALSE(done->IsGuiding());
}

TEST_F(GameplayTutorialsTest, TheWrongTapOverlayOpensUntilClosedOnce) {
    GameData::SetGameplayTutorial(true);
    StartLevel(2);
    auto& overlay = *flow->tutorial04;
    // A point away from all nine cats, so each tap that reaches the map costs a heart: the first
    // leaves 4, the one under the overlay leaves 4, and the one after closing leaves 3.
    TapWorld({-9, 15, 0});
    ASSERT_TRUE(overlay.gameObject().activeSelf());
    EXPECT_EQ(controller->CurrentHeart(), 4);
    app.Advance(2);
    TapWorld({-9, 15, 0});
    EXPECT_EQ(controller->CurrentHeart(), 4) << "the overlay takes taps off the map";
    overlay.button->Click();
    EXPECT_FALSE(overlay.gameObject().activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("tutorial_04", 0), 1);
    app.Advance(2);
    TapWorld({-9, 15, 0});
    EXPECT_EQ(controller->CurrentHeart(), 3);
    EXPECT_FALSE(overlay.gameObject().activeSelf());
}

TEST_F(GameplayTutorialsTest, AMissingCatIsLoggedAndClosingSelectsNothing) {
    // Neither cat 9 nor cat 4 is in this list, so step 1 has no target: the pointer falls back to
    // the world origin and closing it finds no cat, yet step 2 still opens.
    cats = {{1, -6, 8}, {2, 0, 0}, {3, 5, 6}};
    testsupport::CapturedLog log;
    StartLevel(1);
    app.Advance(0.5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no hidden cat with id 9"));
    EXPECT_EQ(flow->tutorial01->GetCatObject(), nullptr);
    engine::Vec2 origin = ScreenOf({0, 0, 0});
    EXPECT_NEAR(PointerOnScreen(flow->tutorial01->container).x, origin.x, 1);
    flow->tutorial01->button->Click();
    EXPECT_EQ(controller->CurrentCatFoundCount(), 0);
    EXPECT_TRUE(flow->tutorial02->IsShowing()) << "the chain goes on";
}

} // namespace
} // namespace gamecontrollertest
