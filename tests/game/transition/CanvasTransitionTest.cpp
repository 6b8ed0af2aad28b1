/*
 * Plays the transition from a lobby-like scene into an empty level scene and follows it through
 * app time: closing, the scene load, opening, the icon's exit and the final clean-up. The counters
 * loads and openings are raised inside the callbacks, so a count of 1 shows that a callback came
 * and was not repeated.
 */
#include "tests/game/popups/PopupFixture.h"

#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/common/CatIconContainer.h"
#include "game/transition/CanvasTransition.h"

namespace popuptest {
namespace {

using game::CanvasTransition;

// A lobby-like scene holding the cat widget and the transition, and an empty level scene.
class CanvasTransitionTest : public PopupFixture {
protected:
    // The Refs turn false once their object is destroyed, so the test can ask after the scene
    // change whether the objects are still alive.
    engine::Ref<CanvasTransition> transition;
    engine::Ref<game::CatIconContainer> icon;
    int loads = 0;
    int openings = 0;

    void SetUp() override {
        PopupFixture::SetUp();
        engine::Screen::SetSize(1080, 1920);
        auto& scenes = app.engine().Scenes();
        scenes.Register("Lobby", [this](engine::Scene&) {
            auto& root = engine::GameObject::Create("Canvas");
            root.AddComponent<engine::RectTransform>();
            root.AddComponent<engine::Canvas>();
            icon = game::CatIconContainer::Create(root.transform());
            transition = CanvasTransition::Create();
            transition->catIconContainer = icon;
        });
        scenes.Register(CanvasTransition::NEXT_SCENE, [](engine::Scene&) {});
        scenes.LoadScene("Lobby");
        app.StepFrames(2);
        ASSERT_TRUE(transition && icon);
        CanvasTransition::openingGameplay = [this] { ++openings; };
    }
    void TearDown() override {
        // The hook is static and its lambda holds this fixture, so it is cleared before the
        // fixture goes away.
        CanvasTransition::openingGameplay = nullptr;
        PopupFixture::TearDown();
    }
    void Play() {
        transition->PlayTransition([this] {
            ++loads;
            app.engine().Scenes().LoadScene(CanvasTransition::NEXT_SCENE);
        });
    }
};

TEST_F(CanvasTransitionTest, ClosesLoadsTheLevelOpensAndSendsTheIconOffOnce) {
    Play();
    Play(); // a second press while it runs changes nothing
    EXPECT_TRUE(transition->transitionMask->activeSelf());
    EXPECT_EQ(&icon->transform().parent()->gameObject(), transition->midAboveContainer.Get());
    // Time stops 0.1 s short of CLOSE_TIME, then 0.2 s more crosses it, which pins the load to
    // within 0.1 s of that moment.
    app.Advance(CanvasTransition::CLOSE_TIME - 0.1);
    EXPECT_EQ(loads, 0);
    app.Advance(0.2);
    EXPECT_EQ(loads, 1);
    app.StepFrames(2);
    ASSERT_TRUE(transition) << "the transition survives the scene change";
    ASSERT_TRUE(icon) << "and so does the icon it carries";
    EXPECT_EQ(&CanvasTransition::Current()->gameObject(), &transition->gameObject());
    // The opening and the icon's exit are added up, with 0.2 s to spare, so both are over.
    app.Advance(CanvasTransition::OPEN_TIME + CanvasTransition::ICON_OUT_TIME + 0.2);
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(transition->transitionMask->activeSelf());
    EXPECT_FALSE(transition->IsPlaying());
    CanvasTransition::DestroyCurrent();
    app.StepFrames(1);
    EXPECT_FALSE(transition);
    EXPECT_EQ(CanvasTransition::Current(), nullptr);
}

} // namespace
} // namespace popuptest
