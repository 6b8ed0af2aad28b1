/*
 * Builds UI objects from JSON layouts in a temporary content folder and checks the result from
 * several sides: component properties, error messages, lookup through LayoutBinder and button
 * clicks. Most tests instantiate the same panel, whose container starts inactive, so a test that
 * needs it on screen activates it first. Log output is captured where the messages themselves are
 * the result.
 */
#include "engine/ui/Layout.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/TempContent.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A canvas of 540 x 960 units on a 540 x 960 screen, so canvas units are pixels.
constexpr const char* PANEL = R"({
  "name": "Panel",
  "components": [{"type": "Canvas"},
                 {"type": "CanvasScaler", "referenceResolution": [540, 960]}],
  "children": [
    {"name": "Container", "active": false,
     "components": [{"type": "RectTransform", "anchor": [0.5, 0], "pivot": [0.5, 0],
                     "anchoredPosition": [0, 100], "sizeDelta": [300, 200]},
                    {"type": "Image", "color": "#ff800080"}, {"type": "CanvasGroup"}],
     "children": [
       {"name": "btn_ok", "components": [{"type": "RectTransform", "stretch": true},
                                         {"type": "Image"}, {"type": "Button"}]},
       {"name": "label", "components": [{"type": "Text", "text": "Xin chào", "fontSize": 40,
                                         "font": "Fonts/Face", "alignH": "left"}]}]}]
})";

class LayoutTest : public ::testing::Test {
protected:
    // Runs after content and app are built, so the size set here is the one the tests see, and
    // both files are in place before a layout is instantiated.
    LayoutTest() {
        Screen::SetSize(540, 960);
        content.Write("Fonts/Face.ttf", "not read until drawn");
        content.Write("UI/Panel.json", PANEL);
    }
    // Press and release get a step each, so the UI sees them in separate frames.
    void Tap(Vec2 p) {
        Input::Current().FeedTouch(0, p, TouchPhase::Began);
        app.Step();
        Input::Current().FeedTouch(0, p, TouchPhase::Ended);
        app.Step();
    }
    testsupport::TempContent content;
    testsupport::TestApp app;
};

TEST_F(LayoutTest, LayoutBuildsItsComponentsWithTheirProperties) {
    GameObject* root = Layout::Instantiate("UI/Panel");
    ASSERT_NE(root, nullptr);
    LayoutBinder bind(*root);
    // Lookup has to reach inactive objects, since Container is inactive at this point and label
    // lies beneath it.
    auto* container = bind.Get<RectTransform>("Container");
    auto* label = bind.Get<Text>("label");
    ASSERT_TRUE(bind.Ok());
    EXPECT_FALSE(container->gameObject().activeSelf());
    container->gameObject().SetActive(true);
    // The anchor is at x = 0.5 * 540 = 270 and the pivot is in the middle of the width of 300, so
    // the left edge is 270 - 150 = 120. Vertically both are 0, which leaves the offset of 100.
    EXPECT_EQ(container->ScreenRect(), (Rect{120, 100, 300, 200}));
    auto* image = container->gameObject().GetComponent<Image>();
    EXPECT_FLOAT_EQ(image->color.r, 1);
    // The colour digits are read as red, green, blue, alpha: ff, 80, 00, 80, and hex 80 is 128.
    EXPECT_NEAR(image->color.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(image->color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(label->text, "Xin chào");
    EXPECT_EQ(label->alignH, TextAlignH::Left);
    // The layout names the font without an extension; the component ends up with the full path of
    // the file.
    EXPECT_EQ(label->font, (content.Dir() / "Fonts/Face.ttf").string());
}

TEST_F(LayoutTest, BadPropertiesAreOneErrorEachNamingLayoutAndObject) {
    struct Case {
        const char* component;
        const char* fragment;
    };
    for (const Case& c :
         {Case{R"({"type": "Text", "fontsize": 30})", "unknown property \"fontsize\""},
          Case{R"({"type": "Text", "font": "Fonts/None"})", "Fonts/None"},
          Case{R"({"type": "Image", "color": "red"})", "#rrggbb"},
          Case{R"({"type": "Text", "alignH": "middle"})", "left, center, right"},
          Case{R"({"type": "KitNothing"})", "unknown component type"}}) {
        content.Write("UI/Bad.json",
                      std::string(R"({"children": [{"name": "item", "components": [)") +
                          c.component + "]}]}");
        // Every case writes to the same layout path, so without this the text of an earlier case
        // could be served again.
        Resources::ClearCache();
        testsupport::CapturedLog log;
        GameObject* root = Layout::Instantiate("UI/Bad");
        // A bad property does not stop the layout: the root is still built and the fault shows up
        // only in the log.
        ASSERT_NE(root, nullptr) << c.component;
        // An assertion that ends the test here also guarantees that Lines()[0] exists for the
        // message below.
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.component;
        EXPECT_TRUE(log.Contains("'UI/Bad'")) << c.component;
        EXPECT_TRUE(log.Contains("'item'")) << c.component;
        EXPECT_TRUE(log.Contains(c.fragment)) << log.Lines()[0].text;
        GameObject::DestroyImmediate(root);
    }
}

TEST_F(LayoutTest, BinderFindsByNameOrPathAndReportsEachMissingReferenceOnce) {
    GameObject* root = Layout::Instantiate("UI/Panel");
    testsupport::CapturedLog log;
    LayoutBinder bind(*root, "UI/Panel");
    EXPECT_NE(bind.Get<Button>("btn_ok"), nullptr);
    EXPECT_NE(bind.Object("Container/label"), nullptr);
    EXPECT_TRUE(bind.Ok());
    EXPECT_EQ(bind.Get<Button>("btn_cancel"), nullptr);
    EXPECT_EQ(bind.Get<Button>("label"), nullptr);
    EXPECT_EQ(bind.Object("label/Container"), nullptr);
    // The three failures differ in kind: no such name, an object without the wanted component, and
    // a path whose order does not match the hierarchy.
    EXPECT_EQ(bind.Failures(), 3);
    ASSERT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("Layout 'UI/Panel': missing reference 'btn_cancel'"));
    EXPECT_TRUE(log.Contains("Layout 'UI/Panel': reference 'label' has no Button"));
    // A second label, directly under the root, makes the bare name ambiguous. The lookup still
    // returns an object and adds a warning, not a failure.
    GameObject::Create("label", &root->transform());
    EXPECT_NE(bind.Object("label"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'label' names several objects"));
}

TEST_F(LayoutTest, ButtonClicksOnlyWhileInteractable) {
    GameObject* root = Layout::Instantiate("UI/Panel");
    LayoutBinder bind(*root);
    // Taps have to reach a button that lies inside the inactive container.
    bind.Object("Container")->SetActive(true);
    auto* button = bind.Get<Button>("btn_ok");
    auto* group = bind.Get<CanvasGroup>("Container");
    int clicks = 0, downs = 0;
    auto c1 = button->clicked.Subscribe([&] { ++clicks; });
    auto c2 = button->pointerDown.Subscribe([&](auto&) { ++downs; });
    // The container covers 120 to 420 by 100 to 300, and btn_ok stretches over all of it.
    Vec2 centre{270, 200};
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
    button->interactable = false;
    Tap(centre);
    EXPECT_FALSE(button->Click());
    group->interactable = false;
    button->interactable = true;
    // The button's own flag is true again here, so it is the group above it that blocks.
    EXPECT_FALSE(button->IsInteractable());
    Tap(centre);
    group->interactable = true;
    EXPECT_TRUE(button->Click());
    // One tap and one Click from code make 2. The two blocked taps added nothing, and Click raises
    // clicked without pointerDown, so downs stays at 1.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(downs, 1);
}

} // namespace
