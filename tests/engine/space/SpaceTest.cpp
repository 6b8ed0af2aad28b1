/*
 * Checks how points convert between world, viewport and screen space, and which colliders a point
 * hits. The tests build objects with GameObject::Create, attach components and compare results
 * with numbers worked out by hand. Screen size is shared static state, so the fixture sets it
 * before and after a test, and the expected pixels depend on it.
 */
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/space/BoxCollider2D.h"
#include "engine/space/Camera.h"
#include "engine/space/CircleCollider2D.h"
#include "engine/space/Physics2D.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace engine;

namespace {

// The 540 by 960 size is set again in TearDown because one test shrinks the screen to nothing.
class SpaceTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(540, 960); }
    void TearDown() override { Screen::SetSize(540, 960); }
    Camera& MakeCamera(Vec3 at, float size) {
        auto& cam = GameObject::Create("Main Camera").AddComponent<Camera>();
        cam.transform().SetPosition(at);
        cam.orthographicSize = size;
        return cam;
    }
    // Built with the fixture, so it exists before SetUp runs and outlives TearDown.
    testsupport::TestApp app;
};

TEST_F(SpaceTest, ConversionsRoundTripAndPlaceTheCentre) {
    Camera& cam = MakeCamera({3, -2, -10}, 8);
    EXPECT_EQ(Camera::main(), &cam);
    Vec3 centre = cam.WorldToScreenPoint({3, -2, 0});
    // The camera's own x and y land in the middle of the screen: 540 / 2 = 270 and 960 / 2 = 480.
    EXPECT_FLOAT_EQ(centre.x, 270);
    EXPECT_FLOAT_EQ(centre.y, 480);
    // The top edge of the view is orthographicSize above the camera.
    EXPECT_NEAR(cam.WorldToViewportPoint({3, 6, 0}).y, 1, 1e-6);
    // The view is 4.5 units wide to either side (8 * 540 / 960), so the last two points lie
    // outside it and must still convert back.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{12.5f, -7, 0}, Vec3{-4, 9, 0}}) {
        Vec3 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p));
        EXPECT_NEAR(back.x, p.x, 1e-4);
        EXPECT_NEAR(back.y, p.y, 1e-4);
        Vec3 viaViewport = cam.ViewportToWorldPoint(cam.WorldToViewportPoint(p));
        EXPECT_NEAR(viaViewport.x, p.x, 1e-4);
    }
}

TEST_F(SpaceTest, ZeroScreenOrZeroSizeGivesDefinedValues) {
    // A size of 0 gives a view without height to divide by; the result falls back to the middle,
    // 0.5.
    Camera& cam = MakeCamera({1, 2, -10}, 0);
    Vec3 v = cam.WorldToViewportPoint({5, 5, 0});
    EXPECT_EQ(v.x, 0.5f);
    EXPECT_EQ(v.y, 0.5f);
    cam.orthographicSize = 5;
    Screen::SetSize(0, 0);
    EXPECT_EQ(Screen::aspect(), 1);
    // With no screen to measure against, the point falls back to the camera's position, (1, 2).
    Vec3 w = cam.ScreenToWorldPoint({100, 100, 0});
    EXPECT_FALSE(std::isnan(w.x) || std::isnan(w.y));
    EXPECT_FLOAT_EQ(w.x, 1);
    EXPECT_FLOAT_EQ(w.y, 2);
    Vec3 s = cam.WorldToScreenPoint({4, 4, 0});
    EXPECT_FALSE(std::isnan(s.x) || std::isnan(s.y));
}

TEST_F(SpaceTest, CollidersFollowTransformAndScaleInLocalUnits) {
    auto& parent = GameObject::Create("Map");
    parent.transform().SetLocalScale({2, 2, 1});
    auto& cat = GameObject::Create("Cat", &parent.transform());
    cat.transform().SetLocalPosition({1, 0, 0});
    auto& box = cat.AddComponent<BoxCollider2D>();
    box.size = {1, 2};
    box.offset = {0.5f, 0};
    // World centre (2 * (1 + 0.5), 0) = (3, 0); world size (2, 4).
    EXPECT_TRUE(box.OverlapPoint({3.9f, 1.9f}));
    // Unrotated, the box covers x from 2 to 4 and y from -2 to 2.
    EXPECT_FALSE(box.OverlapPoint({4.1f, 0}));
    EXPECT_FALSE(box.OverlapPoint({3, 2.1f}));
    // Turned, it covers x from 0 to 4 and y from 0 to 2.
    cat.transform().SetLocalRotation(90);
    // Centre (2, 1): the offset turned onto y; the long side now lies along x.
    EXPECT_TRUE(box.OverlapPoint({3.9f, 1}));
    EXPECT_TRUE(box.OverlapPoint({2, 1.9f}));
    EXPECT_FALSE(box.OverlapPoint({2, 2.1f}));
    auto& circle = cat.AddComponent<CircleCollider2D>();
    circle.radius = 1;
    cat.transform().SetLocalRotation(0);
    cat.transform().SetLocalScale({1, 3, 1}); // radius scales by the larger axis: 2 * 3 = 6
    EXPECT_TRUE(circle.OverlapPoint({2, 5.9f}));
    EXPECT_FALSE(circle.OverlapPoint({2, 6.1f}));
    Bounds b = circle.bounds();
    // The x extent is 6 although x is scaled only by 2, because the circle stays round.
    EXPECT_FLOAT_EQ(b.extents.x, 6);
}

TEST_F(SpaceTest, QueryFillsBufferInStableOrderAndSkipsInactive) {
    std::array<GameObject*, 5> objects{};
    for (int i = 0; i < 5; ++i) {
        objects[i] = &GameObject::Create("C" + std::to_string(i));
        // A 4 by 4 box around the origin, so all five contain the queried point.
        objects[i]->AddComponent<BoxCollider2D>().size = {4, 4};
    }
    std::array<Collider2D*, 3> buffer{};
    int n = Physics2D::OverlapPointNonAlloc({0, 0}, buffer);
    ASSERT_EQ(n, 3); // past the buffer's end nothing is reported
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(&buffer[i]->gameObject(), objects[i]);
    }
    // An inactive object and a disabled component are two separate ways to drop out; hits 0, 3 and
    // 4 then move up in creation order.
    objects[1]->SetActive(false);
    objects[2]->GetComponent<BoxCollider2D>()->SetEnabled(false);
    n = Physics2D::OverlapPointNonAlloc({0, 0}, buffer);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(&buffer[0]->gameObject(), objects[0]);
    EXPECT_EQ(&buffer[1]->gameObject(), objects[3]);
    EXPECT_EQ(&buffer[2]->gameObject(), objects[4]);
    EXPECT_EQ(Physics2D::OverlapPointNonAlloc({10, 10}, buffer), 0);
    GameObject::DestroyImmediate(objects[0]);
    // Five colliders less one inactive, one disabled and one destroyed leaves two.
    EXPECT_EQ(Physics2D::Current().ColliderCount(), 2);
}

} // namespace
