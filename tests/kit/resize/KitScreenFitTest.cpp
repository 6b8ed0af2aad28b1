/*
 * Checks how layout components adapt to the window by finding the reference screen whose
 * width-to-height ratio is closest to the current one. The tests set a global screen size, let a
 * component apply itself on activation, after a resize and a step, or by a direct call, and then
 * read the canvas, transform or anchors it wrote. The orientation setting decides which way round
 * the reference ratios are taken. Because size and settings are global, the fixture supplies a
 * fresh in-memory store and restores the screen size afterwards.
 */
#include "kit/resize/KitScreenFit.h"
#include "kit/resize/KitCanvasScale.h"
#include "kit/resize/KitPositionObject.h"
#include "kit/resize/KitSafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "kit/data/KitSetting.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using kit::KitSize;

namespace {

class KitScreenFitTest : public ::testing::Test {
protected:
    KitScreenFitTest() { engine::Prefs::Use(engine::PrefStore::OpenInMemory()); }
    // The screen size outlives the app of a single test, so it goes back to 540x960 for whatever
    // runs next.
    ~KitScreenFitTest() override { engine::Screen::SetSize(540, 960); }
    testsupport::TestApp app;
};

TEST_F(KitScreenFitTest, CanvasScaleMatchesTheClosestReferenceScreen) {
    struct Case {
        int w, h;
        float match;
    };
    // 1080x2400 (0.45): 16:9 is 0.11 away, 4:3 0.30, so height. A 3:4 tablet matches width; a
    // window wider than any tablet matches height so the layout's whole height shows.
    for (Case c : {Case{1080, 2400, 1},
                   {540, 960, 1},
                   {1536, 2048, 0},
                   {360, 900, 1},
                   {900, 600, 1},
                   {700, 900, 0}}) {
        // Set before the component is added, because the result is read with no step in between.
        // For 700x900 the ratio is 0.778, which is 0.03 from 4:3 and 0.22 from 16:9, so width is
        // matched and the value is 0.
        engine::Screen::SetSize(c.w, c.h);
        auto& o = engine::GameObject::Create("Canvas");
        auto& canvas = o.AddComponent<engine::Canvas>();
        // Neither 0 nor 1, so a component that wrote nothing would fail each case.
        canvas.matchWidthOrHeight = 0.5f;
        o.AddComponent<kit::KitCanvasScale>();
        EXPECT_EQ(canvas.matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        engine::GameObject::DestroyImmediate(&o);
    }
}

TEST_F(KitScreenFitTest, CanvasScaleFollowsAResizedWindow) {
    auto& o = engine::GameObject::Create("Canvas");
    auto& canvas = o.AddComponent<engine::Canvas>();
    // The entries are set after the component was added, and 0.25 and 0.75 differ from the 0 and 1
    // seen without them. Reading 0.75 therefore shows that the resize and step used this table.
    o.AddComponent<kit::KitCanvasScale>().allData = {{KitSize::Size1920x1080_16x9, 0.25f},
                                                     {KitSize::Size2732x2048_4x3, 0.75f}};
    engine::Screen::SetSize(1536, 2048);
    app.Step();
    EXPECT_EQ(canvas.matchWidthOrHeight, 0.75f);
}

TEST_F(KitScreenFitTest, ChoiceTiesAndLimits) {
    using V = std::vector<KitSize>;
    V twice{KitSize::Size1920x1080_16x9, KitSize::Size1920x1080_16x9};
    // Both entries are 0.0625 away from 0.5, well within the limit of 10. The last argument
    // settles the tie: false keeps the first index, true takes the last.
    EXPECT_EQ(kit::KitScreenFit::Choose(twice, 0.5f, 10, false), 0);
    EXPECT_EQ(kit::KitScreenFit::Choose(twice, 0.5f, 10, true), 1);
    // In portrait every reference ratio is below 1, so a 2.5 screen is more than 1 away.
    EXPECT_EQ(kit::KitScreenFit::Choose(twice, 2.5f, 1, true), -1);
    kit::KitSetting::SetOrientation(kit::KitOrientation::Landscape);
    EXPECT_FLOAT_EQ(kit::KitSizeConverted::GetRatio(KitSize::Size2400x1080_20x9), 2400 / 1080.0f);
    // The same call gave -1 in portrait. In landscape 16:9 is 1.78, only 0.72 from 2.5 and so
    // within the limit of 1.
    EXPECT_EQ(kit::KitScreenFit::Choose(twice, 2.5f, 1, true), 1);
    // A value outside the enumeration gets the ratio 1.
    EXPECT_FLOAT_EQ(kit::KitSizeConverted::GetRatio(static_cast<KitSize>(42)), 1);
}

TEST_F(KitScreenFitTest, PositionAndScaleFollowTheClosestScreenAndTheLaterOfATie) {
    engine::Screen::SetSize(1536, 2048); // 3:4, 0.0004 from the 4:3 reference
    // Created inactive so that allData is in place before SetActive(true) lets the components
    // apply themselves.
    auto& ui = engine::GameObject::Create("Badge", nullptr, nullptr, false);
    auto& rect = ui.AddComponent<engine::RectTransform>();
    ui.AddComponent<kit::KitPositionObject>().allData = {{KitSize::Size1920x1080_16x9, {10, 20, 0}},
                                                         {KitSize::Size2732x2048_4x3, {30, 40, 0}}};
    auto& scale = ui.AddComponent<kit::KitScaleObject>();
    ui.SetActive(true);
    EXPECT_EQ(rect.anchoredPosition, (engine::Vec2{30, 40}));
    // No entries were given to this component, so 0.9 comes from its defaults, including the 0 for
    // z.
    EXPECT_EQ(ui.transform().localScale(), (engine::Vec3{0.9f, 0.9f, 0}));
    // Equal entries: the later wins. A world object moves its local position.
    auto& world = engine::GameObject::Create("Prop", nullptr, nullptr, false);
    world.AddComponent<kit::KitPositionObject>().allData = {
        {KitSize::Size2732x2048_4x3, {1, 0, 0}}, {KitSize::Size2732x2048_4x3, {2, 0, 0}}};
    world.SetActive(true);
    EXPECT_EQ(world.transform().localPosition().x, 2);
    // Landscape ratios are all above 1.3, more than 1 away from a 0.3 screen: nothing chosen.
    kit::KitSetting::SetOrientation(kit::KitOrientation::Landscape);
    engine::Screen::SetSize(300, 1000);
    // With nothing chosen the scale is written as 1 on each axis; the earlier 0.9 is not kept.
    scale.Apply();
    EXPECT_EQ(ui.transform().localScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(KitScreenFitTest, SafeAreaAnchorsToTheWindowOrASimulatedNotch) {
    engine::Screen::SetSize(1000, 2000);
    auto& bar = engine::GameObject::Create("TopBar", nullptr, nullptr, false);
    auto& rect = bar.AddComponent<engine::RectTransform>();
    bar.AddComponent<kit::KitSafeArea>();
    bar.SetActive(true);
    EXPECT_EQ(rect.anchorMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(rect.anchorMax, (engine::Vec2{1, 1}));
    kit::KitSafeArea::SimulatedNotch = 100;
    // The height has to change for the step to notice a resize, hence the odd 2001.
    engine::Screen::SetSize(1000, 2000 + 1); // a resize applies it again
    app.Step();
    // The notch is static, so it is put back as soon as the step has used it.
    kit::KitSafeArea::SimulatedNotch = 0;
    // A notch of 100 takes 25 pixels off each side and 100 off the top, leaving x from 25 to 975
    // and y from 0 to 1901 of 2001.
    EXPECT_FLOAT_EQ(rect.anchorMin.x, 25 / 1000.0f);
    EXPECT_FLOAT_EQ(rect.anchorMin.y, 0);
    EXPECT_FLOAT_EQ(rect.anchorMax.x, 975 / 1000.0f);
    EXPECT_FLOAT_EQ(rect.anchorMax.y, 1901 / 2001.0f);
}

} // namespace
