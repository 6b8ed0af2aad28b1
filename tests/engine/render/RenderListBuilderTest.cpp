/*
 * Builds a render list from three sprites seen by an orthographic camera and checks it in pixels.
 * The list is filled from the live scene, so the camera, screen size and sprites must be set up
 * before Build runs.
 */
#include "engine/render/RenderListBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/space/Camera.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(RenderListBuilderTest, WorldSpritesDrawBySortingOrderThroughTheCamera) {
    testsupport::TestApp app;
    Screen::SetSize(200, 400);
    auto& cam = GameObject::Create("Camera").AddComponent<Camera>();
    cam.orthographicSize = 2; // 4 units high, 2 wide: 100 px per unit
    auto tex = Texture::FromPixels("t", 200, 100, std::vector<std::uint8_t>(200 * 100 * 4, 255));
    // The sprite is the left half of a 200 px wide texture, so its right edge has u = 100 / 200 =
    // 0.5. At 100 px per unit it is 1 unit square.
    auto sprite = Sprite::Create(tex, {0, 0, 100, 100}, 100, {0.5f, 0.5f});
    auto make = [&](const char* name, int order, Vec3 at) -> SpriteRenderer& {
        auto& r = GameObject::Create(name).AddComponent<SpriteRenderer>();
        r.sprite = sprite;
        r.sortingOrder = order;
        r.transform().SetPosition(at);
        return r;
    };
    make("Cat", 0, {0.5f, 1, 0}).material = RenderMaterial::Grey;
    make("Map", -1, {0, 0, 0});
    make("Cat2", 0, {-0.5f, 0, 0}).color = {1, 0, 0, 1};
    RenderList list;
    RenderListBuilder builder;
    builder.Build(list);
    ASSERT_EQ(list.vertices.size(), 12u);
    // The map first (order -1), then the two cats in hierarchy order.
    EXPECT_EQ(list.vertices[0].position, (Vec2{50, 150}));
    // The map is centred on screen at (100, 200) and 100 px wide, so its corners are (50, 150) and
    // (150, 250).
    EXPECT_EQ(list.vertices[2].position, (Vec2{150, 250}));
    EXPECT_EQ(list.vertices[4].position, (Vec2{100, 50})); // y down: 1 unit up is 100 px higher
    EXPECT_EQ(list.vertices[8].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(list.commands[1].material, RenderMaterial::Grey);
    EXPECT_EQ(list.vertices[1].uv, (Vec2{0.5f, 0}));
    Bounds b = GameObject::Find("Cat")->GetComponent<SpriteRenderer>()->bounds();
    EXPECT_FLOAT_EQ(b.center.y, 1);
    EXPECT_FLOAT_EQ(b.extents.x, 0.5f);
    // The screen size is static state and would otherwise carry over into later tests.
    Screen::SetSize(540, 960);
}

} // namespace
