/*
 * Drives buttons in plain, toggle and radio mode through taps and pointer events, and checks their
 * state, look, callbacks and tap sound. Make writes OnChecked events to a shared log as the
 * button's name with "+" or "-", so a test can compare their exact order across buttons. The tap
 * sound is a static hook that counts into taps; the fixture sets it when built and clears it when
 * destroyed, since the lambda points into the fixture.
 */
#include "kit/gui/KitButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using kit::ButtonHighlightMode;
using kit::ButtonMode;
using kit::KitButton;

namespace {

class KitButtonTest : public ::testing::Test {
protected:
    KitButtonTest() {
        KitButton::SetTapSound([this] { ++taps; });
    }
    ~KitButtonTest() override { KitButton::SetTapSound(nullptr); }

    KitButton& Make(const std::string& name, ButtonMode mode, std::string group = {},
                    ButtonHighlightMode highlight = ButtonHighlightMode::ActiveObject) {
        // Created inactive, so that mode, group, highlight and both children are in place before
        // activation runs the button's set-up.
        auto& o = GameObject::Create(name, nullptr, nullptr, false);
        GameObject::Create("active", &o.transform());
        GameObject::Create("inactive", &o.transform());
        auto& b = o.AddComponent<KitButton>();
        b.buttonMode = mode;
        b.group = std::move(group);
        b.highlightMode = highlight;
        o.SetActive(true);
        // Subscribed after activation, so the log starts with what the test itself causes.
        checks.emplace_back(b.OnChecked.Subscribe(
            [this, &b](bool v) { log.push_back(b.gameObject().name() + (v ? "+" : "-")); }));
        return b;
    }
    // Needs the active child shown and the inactive one hidden; a false result therefore also
    // covers both being shown or both hidden.
    static bool ActiveShown(const KitButton& b) {
        return b.activeContainer->gameObject().activeSelf() &&
               !b.inactiveContainer->gameObject().activeSelf();
    }

    testsupport::TestApp app;
    int taps = 0;
    std::vector<std::string> log;
    // Declared last and so destroyed first, before the log that the handlers write to.
    std::vector<engine::Connection> checks;
};

TEST_F(KitButtonTest, RadioGroupExcludesItsEnabledMembersOnly) {
    KitButton& a = Make("a", ButtonMode::RadioButton, "tabs");
    KitButton& b = Make("b", ButtonMode::RadioButton, "tabs");
    KitButton& off = Make("off", ButtonMode::RadioButton, "tabs");
    KitButton& other = Make("other", ButtonMode::RadioButton, "other");
    KitButton& loner = Make("loner", ButtonMode::RadioButton);
    // SetRadioButton changes the state without raising OnChecked: none of these three calls shows
    // up in the log below.
    off.SetRadioButton(true);
    off.SetEnabled(false);
    other.SetRadioButton(true);
    loner.SetRadioButton(true);

    EXPECT_TRUE(a.Tap());
    EXPECT_TRUE(b.Tap());
    EXPECT_TRUE(b.Tap()); // checked already: raised again
    EXPECT_TRUE(loner.Tap());
    // The tapped button is logged first, then the other enabled member of its group. Tapping a
    // gives a+ b-, although b was not checked before; the two taps on b give b+ a- twice. The
    // loner has no group, so it affects nobody.
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "b-", "b+", "a-", "b+", "a-", "loner+"}));
    EXPECT_TRUE(b.IsChecked && ActiveShown(b));
    EXPECT_FALSE(a.IsChecked || ActiveShown(a));
    EXPECT_TRUE(off.IsChecked);   // disabled: kept its state
    EXPECT_TRUE(other.IsChecked); // another group
    EXPECT_EQ(taps, 0);           // radio clicks play no tap sound
}

TEST_F(KitButtonTest, ToggleFlipsAndItsLookFollowsUnlessItScales) {
    KitButton& swap = Make("swap", ButtonMode::Toggle);
    KitButton& scale = Make("scale", ButtonMode::Toggle, {}, ButtonHighlightMode::ScaleObject);
    EXPECT_FALSE(ActiveShown(swap));
    swap.Tap();
    EXPECT_TRUE(swap.IsChecked && ActiveShown(swap));
    scale.Tap();
    EXPECT_TRUE(scale.IsChecked);
    EXPECT_FALSE(ActiveShown(scale)); // a scaling toggle leaves its children alone
    // The second argument makes the look follow even on a scaling toggle. Without it, as in the
    // next call, the state changes and the look stays as it was.
    scale.SetToggle(true, true);
    EXPECT_TRUE(ActiveShown(scale));
    scale.SetToggle(false);
    EXPECT_FALSE(scale.IsChecked);
    EXPECT_TRUE(ActiveShown(scale));
    // The two entries and two tap sounds come from the taps; SetToggle adds neither.
    EXPECT_EQ(log, (std::vector<std::string>{"swap+", "scale+"}));
    EXPECT_EQ(taps, 2);
}

TEST_F(KitButtonTest, PlainButtonShowsItsPressAndClicksWithTheTapSound) {
    KitButton& b = Make("b", ButtonMode::Button);
    int clicks = 0;
    auto c = b.OnClicked.Subscribe([&] { ++clicks; });
    engine::PointerEventData data;
    // Press and release change the look alone; the click is a separate event that raises OnClicked
    // and the sound.
    b.button()->OnPointerDown(data);
    EXPECT_TRUE(b.pressing && ActiveShown(b));
    b.button()->OnPointerUp(data);
    EXPECT_FALSE(b.pressing || ActiveShown(b));
    b.button()->OnPointerClick(data);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 1);
    // A button that is not interactable refuses the tap: Tap returns false and the click count
    // stays at 1.
    b.button()->interactable = false;
    EXPECT_FALSE(b.Tap());
    EXPECT_EQ(clicks, 1);
}

TEST_F(KitButtonTest, ScalingButtonGrowsWhilePressedAndReturns) {
    KitButton& b = Make("b", ButtonMode::Button, {}, ButtonHighlightMode::ScaleObject);
    // Has to be set before the first step, because Start records this scale as the one to return
    // to.
    b.transform().SetLocalScale({0.8f, 0.8f, 1});
    app.Step(); // Start takes the origin scale
    engine::PointerEventData data;
    b.button()->OnPointerDown(data);
    app.Advance(0.2);
    // The pressed scale is not multiplied by the origin scale: 0.8 times 1.25 would give 1.
    EXPECT_FLOAT_EQ(b.transform().localScale().x, 1.25f);
    b.button()->OnPointerUp(data);
    app.Advance(0.2);
    EXPECT_FLOAT_EQ(b.transform().localScale().y, 0.8f);
}

TEST_F(KitButtonTest, MemoryButtonsHoldsTheEnabledButtons) {
    KitButton& a = Make("a", ButtonMode::Button);
    KitButton& b = Make("b", ButtonMode::Button);
    // The list holds raw pointers in the order of enabling, so a button has to leave it when
    // disabled or destroyed.
    EXPECT_EQ(KitButton::MemoryButtons(), (std::vector<KitButton*>{&a, &b}));
    a.gameObject().SetActive(false);
    EXPECT_EQ(KitButton::MemoryButtons(), (std::vector<KitButton*>{&b}));
    GameObject::DestroyImmediate(&b.gameObject());
    EXPECT_TRUE(KitButton::MemoryButtons().empty());
}

} // namespace
