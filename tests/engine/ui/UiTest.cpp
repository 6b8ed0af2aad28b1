/*
 * Builds small UI trees under one canvas and checks three results of their layout: where the
 * rectangles fall on screen, which element a touch reaches, and what the render list holds.
 * Touches are fed to Input and take effect when the app steps; rectangles and render commands are
 * read back right after a change, without a step. Most of the numbers follow from the canvas
 * scale, which the tests alter through the screen size, so the size set last decides what a unit
 * is worth in pixels.
 */
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderListBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Appends the name of its own object and the event to a shared log, so the order of entries shows
// who handled what. The log must be set before the first pointer event, since the handlers use it
// without a null check.
struct Recorder : Component, PointerHandler {
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData&) override {
        log->push_back(gameObject().name() + " down");
    }
    void OnPointerUp(const PointerEventData&) override {
        log->push_back(gameObject().name() + " up");
    }
    void OnPointerClick(const PointerEventData&) override {
        log->push_back(gameObject().name() + " click");
    }
};

class UiTest : public ::testing::Test {
protected:
    // Screen and reference resolution are equal here, so one canvas unit is one pixel until a test
    // resizes the screen. The app member is constructed before this body runs, so the objects are
    // created with an app in place.
    UiTest() {
        Screen::SetSize(1080, 1920);
        auto& root = GameObject::Create("Canvas");
        canvas = &root.AddComponent<Canvas>();
        canvas->referenceResolution = {1080, 1920};
        canvas->matchWidthOrHeight = 1;
    }
    // The screen size is global, so it is put back for the tests that run after this one.
    ~UiTest() override { Screen::SetSize(540, 960); }
    // Without a parent the element goes directly under the canvas. Later elements become later
    // siblings and are drawn on top, which the pointer test relies on.
    RectTransform& Element(const std::string& name, Transform* parent = nullptr) {
        auto& o = GameObject::Create(name, parent ? parent : &canvas->transform());
        return o.AddComponent<RectTransform>();
    }
    Image& ImageOn(RectTransform& rt) { return rt.gameObject().AddComponent<Image>(); }
    void Tap(Vec2 p) {
        // Press and lift each get a frame of their own, so the down is handled before the up
        // arrives.
        Input::Current().FeedTouch(0, p, TouchPhase::Began);
        app.Step();
        Input::Current().FeedTouch(0, p, TouchPhase::Ended);
        app.Step();
    }

    testsupport::TestApp app;
    Canvas* canvas = nullptr;
};

TEST_F(UiTest, AnchorsLayOutAtTwoScreenSizes) {
    RectTransform& bar = Element("TopBar"); // stretched along the top, 200 units high
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    bar.sizeDelta = {0, 200};
    RectTransform& badge = Element("Badge", &bar.transform()); // in the bar's right corner
    badge.anchorMin = badge.anchorMax = {1, 1};
    badge.pivot = {1, 1};
    badge.anchoredPosition = {-10, -10};
    badge.sizeDelta = {100, 50};
    struct Case {
        int w, h;
        Rect barRect, badgeRect;
    };
    // Matching height: at 540x960 one unit is half a pixel; at 1080x2400 the canvas is 864 wide.
    for (const Case& c : {Case{1080, 1920, {0, 1720, 1080, 200}, {970, 1860, 100, 50}},
                          Case{540, 960, {0, 860, 540, 100}, {485, 930, 50, 25}},
                          Case{1080, 2400, {0, 2150, 1080, 250}, {942.5f, 2325, 125, 62.5f}}}) {
        // For 1080x2400 the scale is 2400 / 1920 = 1.25. The bar is 200 * 1.25 = 250 high and
        // starts at 2400 - 250 = 2150. The badge's right edge is 1080 - 12.5 = 1067.5, less its
        // width of 125 gives x = 942.5.
        Screen::SetSize(c.w, c.h);
        Rect b = bar.ScreenRect(), d = badge.ScreenRect();
        EXPECT_NEAR(b.x, c.barRect.x, 1e-3) << c.w;
        EXPECT_NEAR(b.y, c.barRect.y, 1e-3) << c.w;
        EXPECT_NEAR(b.width, c.barRect.width, 1e-3) << c.w;
        EXPECT_NEAR(b.height, c.barRect.height, 1e-3) << c.w;
        EXPECT_NEAR(d.x, c.badgeRect.x, 1e-3) << c.w;
        EXPECT_NEAR(d.y, c.badgeRect.y, 1e-3) << c.w;
        EXPECT_NEAR(d.width, c.badgeRect.width, 1e-3) << c.w;
    }
    // Offsets move one corner and keep the other.
    bar.SetOffsetMin({20, -180});
    // The size is the max offset minus the min offset: 0 - 20 = -20 across and 0 - (-180) = 180
    // up. A negative width means narrower than the stretched anchors.
    EXPECT_FLOAT_EQ(bar.offsetMax().x, 0);
    EXPECT_FLOAT_EQ(bar.sizeDelta.x, -20);
    EXPECT_FLOAT_EQ(bar.sizeDelta.y, 180);
}

TEST_F(UiTest, TopMostTargetInDrawOrderGetsDownUpClick) {
    std::vector<std::string> log;
    RectTransform& back = Element("Back");
    back.sizeDelta = {400, 400};
    ImageOn(back);
    back.gameObject().AddComponent<Recorder>().log = &log;
    RectTransform& button = Element("Button");
    button.sizeDelta = {200, 200};
    // The button has no image of its own, so it can be hit only through its label.
    button.gameObject().AddComponent<Recorder>().log = &log;
    RectTransform& label = Element("Label", &button.transform()); // child hit: bubbles up
    label.StretchToParent();
    ImageOn(label);
    Vec2 centre{540, 960};
    Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"Button down", "Button up", "Button click"}));
    EXPECT_TRUE(EventSystem::Current().IsPointerOverUI(centre));
    log.clear();
    button.transform().SetAsFirstSibling(); // now drawn below the back panel
    Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"Back down", "Back up", "Back click"}));
    log.clear();
    // Pressed on the back, released outside: up without click.
    Input::Current().FeedTouch(0, centre, TouchPhase::Began);
    app.Step();
    // The back panel spans 340 to 740 across, so x = 10 is well outside. The up still goes to the
    // object that was pressed.
    Input::Current().FeedTouch(0, {10, 10}, TouchPhase::Ended);
    app.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"Back down", "Back up"}));
    EXPECT_FALSE(EventSystem::Current().IsPointerOverUI({10, 10}));
    // A group that does not block raycasts lets the pointer through.
    back.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    log.clear();
    // The back panel is still drawn above the button; only its raycasts are off.
    Tap(centre);
    EXPECT_EQ(log, (std::vector<std::string>{"Button down", "Button up", "Button click"}));
}

TEST_F(UiTest, RenderListCarriesMaskFadeFillAndText) {
    RectTransform& maskRt = Element("Mask");
    maskRt.sizeDelta = {200, 100};
    maskRt.gameObject().AddComponent<RectMask>();
    maskRt.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& fill = Element("Fill", &maskRt.transform());
    fill.sizeDelta = {400, 100};
    Image& img = ImageOn(fill);
    img.color = {1, 0, 0, 0.8f};
    img.type = ImageType::Filled;
    img.fillAmount = 0.25f;
    auto& text = Element("Text").gameObject().AddComponent<Text>();
    text.text = "3/5";
    text.fontSize = 40;
    RenderList list;
    RenderListBuilder builder;
    Screen::SetSize(540, 960); // canvas scale 0.5
    builder.Build(list);
    // The mask object has a clip and a group but nothing to draw, which leaves the fill and the
    // text.
    ASSERT_EQ(list.commands.size(), 2u);
    const RenderCommand& quad = list.commands[0];
    ASSERT_TRUE(quad.clip.enabled);
    // At scale 0.5 the mask is 100x50 px around (270, 480): x = 270 - 50 = 220 and y = 480 - 25 =
    // 455.
    EXPECT_EQ(quad.clip.x, 220); // 100 px wide, centred
    EXPECT_EQ(quad.clip.y, 455); // y down
    EXPECT_EQ(quad.clip.width, 100);
    EXPECT_EQ(quad.clip.height, 50);
    const RenderVertex& topLeft = list.vertices[quad.firstVertex];
    const RenderVertex& topRight = list.vertices[quad.firstVertex + 1];
    EXPECT_FLOAT_EQ(topLeft.position.x, 170);  // the fill's left edge: 270 - 100
    EXPECT_FLOAT_EQ(topRight.position.x, 220); // a quarter of 200 px
    EXPECT_FLOAT_EQ(topLeft.position.y, 455);
    // The image's own alpha times that of the group above it: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(topLeft.color.a, 0.4f);
    // The texture is cut by the same quarter as the quad, so a partial fill crops the picture
    // instead of squeezing it.
    EXPECT_FLOAT_EQ(topRight.uv.x, 0.25f);
    ASSERT_EQ(list.commands[1].kind, RenderCommand::Kind::Text);
    EXPECT_EQ(list.texts[0].text, "3/5");
    EXPECT_EQ(list.texts[0].fontSize, 20);
    // Radial fill of a half: a fan from the centre over half the square.
    img.fillMethod = FillMethod::Radial360;
    img.fillAmount = 0.5f;
    builder.Build(list);
    EXPECT_EQ(list.commands[0].vertexCount, 5u); // hub, start, two corners, end
    img.fillAmount = 0;
    builder.Build(list);
    EXPECT_EQ(list.commands.size(), 1u); // only the text is left
}

TEST_F(UiTest, CanvasScaleBlendsWidthAndHeightAndSurvivesZeroScreen) {
    Screen::SetSize(1080, 2400);
    canvas->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1);
    canvas->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.25f);
    canvas->matchWidthOrHeight = 0.5f;
    // The blend is geometric: sqrt(1 * 1.25) is about 1.118, while a plain average would give
    // 1.125 and fail this tolerance.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(1.25f), 1e-5);
    Screen::SetSize(0, 0);
    // With no screen area the scale falls back to 1, so layout never divides by a zero scale.
    EXPECT_EQ(canvas->scaleFactor(), 1);
    RectTransform& rt = Element("X");
    Rect r = rt.ScreenRect();
    EXPECT_FALSE(std::isnan(r.x));
}

} // namespace
