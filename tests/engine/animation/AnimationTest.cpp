/*
 * Checks clip playback, state lookup and clip parsing against one short clip written as JSON. The
 * fixture builds a root with an "Icon" child, adds the parsed clip and records each fired event
 * with its frame number. The tests then step the clock by known amounts, so event frames and
 * sampled values can be worked out by hand. A separate test feeds the parser broken clips and
 * expects a reason for each.
 */
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationStatePlayer.h"
#include "engine/core/GameObject.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// The curves drive the child named "Icon": its scale goes from (1, 1, 1) to (2, 3, 1) over the
// half second, and it turns inactive at 0.25. The "End" event sits exactly on the clip's length,
// so it covers the last instant of playback.
const char* CLIP = R"({"name": "Pop", "length": 0.5,
  "curves": [{"path": "Icon", "property": "scale",
              "keys": [{"t": 0, "v": [1, 1, 1]}, {"t": 0.5, "v": [2, 3, 1]}]},
             {"path": "Icon", "property": "active", "keys": [{"t": 0, "v": true}, {"t": 0.25, "v": false, "ease": "step"}]}],
  "events": [{"t": 0, "name": "Start"}, {"t": 0.1, "name": "PlayVfx", "string": "burst"}, {"t": 0.5, "name": "End"}]})";

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() {
        auto& root = GameObject::Create("Root");
        icon = &GameObject::Create("Icon", &root.transform());
        anim = &root.AddComponent<Animation>();
        auto clip = AnimationClip::Parse(CLIP);
        EXPECT_TRUE(clip.Ok()) << clip.Error();
        anim->AddClip(clip.Value());
        connection = anim->eventFired.Subscribe([this](const AnimationEventInfo& e) {
            fired.push_back({e.name, app.engine().Clock().frameCount});
        });
    }
    // Declared first, so the app exists before the constructor body creates objects and is
    // destroyed after `connection`.
    testsupport::TestApp app;
    GameObject* icon = nullptr;
    Animation* anim = nullptr;
    std::vector<std::pair<std::string, std::int64_t>> fired;
    Connection connection;
};

TEST_F(AnimationTest, EventsFireInTheFramesThatReachThemAndTheClipEnds) {
    EXPECT_DOUBLE_EQ(anim->GetClipLength("Pop"), 0.5);
    EXPECT_EQ(anim->GetClipLength("Nope"), 0);
    EXPECT_FALSE(anim->Play("Nope"));
    std::string param;
    anim->SetEventHandler("PlayVfx",
                          [&](const AnimationEventInfo& e) { param = e.stringParameter; });
    ASSERT_TRUE(anim->Play("Pop"));
    // Taken before any step, so the first frame after Play is start + 1. That frame reaches 0.05
    // and fires the event at 0; 0.1 is reached in frame 2 and 0.5 in frame 10. The 30 frames left
    // over would expose an event that fired twice.
    std::int64_t start = app.engine().Clock().frameCount;
    app.StepFrames(40, 0.05); // frame k reaches time 0.05 k
    using P = std::pair<std::string, std::int64_t>;
    EXPECT_EQ(fired,
              (std::vector{P{"Start", start + 1}, P{"PlayVfx", start + 2}, P{"End", start + 10}}));
    EXPECT_EQ(param, "burst");
    EXPECT_FALSE(anim->isPlaying());
    // The last pose stays after the clip ends: y scale 3 from the final key, and inactive since
    // 0.25.
    EXPECT_FLOAT_EQ(icon->transform().localScale().y, 3);
    EXPECT_FALSE(icon->activeSelf());
}

TEST_F(AnimationTest, SamplesEasedKeysAndHandlersMayStopPlayback) {
    anim->Play("Pop");
    app.Step(0.2);
    // 0.2 of 0.5 seconds is 0.4 of the way from 1 to 2, which gives 1.4.
    EXPECT_FLOAT_EQ(icon->transform().localScale().x, 1.4f);
    EXPECT_TRUE(icon->activeSelf()); // a step key holds until its time
    // Stop is called while the player is still delivering the event. Advancing a full second
    // passes the clip's end, so the handler is reached.
    anim->SetEventHandler("End", [&](const AnimationEventInfo&) { anim->Stop(); });
    anim->Play("Pop");
    app.Advance(1);
    EXPECT_FALSE(anim->isPlaying());
    AnimationStatePlayer& states = anim->gameObject().AddComponent<AnimationStatePlayer>();
    // Maps the state "Show" to the clip "Pop"; playing a state that was never set must return
    // false.
    states.SetState("Show", "Pop");
    EXPECT_TRUE(states.Play("Show"));
    EXPECT_TRUE(states.IsInState("Show"));
    EXPECT_FALSE(states.Play("Missing"));
}

TEST(AnimationClipParse, RejectsBadClipsWithAReason) {
    // In order: cut-off JSON, an unknown property, a curve without keys and an unknown ease.
    for (const char* bad :
         {"{", R"({"curves": [{"property": "colour", "keys": [{"t": 0, "v": 1}]}]})",
          R"({"curves": [{"property": "alpha", "keys": []}]})",
          R"({"curves": [{"property": "alpha", "keys": [{"t": 0, "v": 1, "ease": "wobble"}]}]})"}) {
        auto clip = AnimationClip::Parse(bad);
        EXPECT_FALSE(clip.Ok()) << bad;
        EXPECT_FALSE(clip.Error().empty());
    }
    EXPECT_FALSE(AnimationClip::LoadFile("/nonexistent/clip.json").Ok());
}

} // namespace
