/*
 * Tweens started on live components are checked from two sides: arrival and lifetime. The first
 * test starts five tweens of different lengths together, looks at one while it is under way and at
 * all of them once the longest has ended. The second destroys the target partway and keeps the
 * clock running.
 */
#include "engine/ui/PropertyTween.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/space/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(PropertyTween, EachHelperLandsExactlyOnItsEndValue) {
    testsupport::TestApp app;
    GameObject& go = GameObject::Create("ui");
    auto& rect = go.AddComponent<RectTransform>();
    auto& image = go.AddComponent<Image>();
    auto& group = go.AddComponent<CanvasGroup>();
    auto& sprite = GameObject::Create("s").AddComponent<SpriteRenderer>();
    auto& cam = GameObject::Create("cam").AddComponent<Camera>();
    image.fillAmount = 0;
    PropertyTween::AnchoredMove(rect, {30, -40}, 0.5);
    PropertyTween::FillAmount(image, 0.75f, 0.3);
    PropertyTween::Fade(group, 0, 0.2);
    PropertyTween::Color(sprite, Color{1, 0.5f, 0.25f, 1}, 0.5);
    PropertyTween::OrthoSize(cam, 12, 0.4);
    // The move lasts 0.5 s, so at 0.25 s x lies strictly between 0 and 30.
    app.Advance(0.25);
    EXPECT_GT(rect.anchoredPosition.x, 0);
    EXPECT_LT(rect.anchoredPosition.x, 30);
    app.Advance(0.5);
    // By 0.75 s all five have ended. The exact comparisons demand the end value itself, not an
    // interpolation that lands close to it.
    EXPECT_EQ(rect.anchoredPosition, (Vec2{30, -40}));
    EXPECT_EQ(image.fillAmount, 0.75f);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_EQ(sprite.color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(cam.orthographicSize, 12.0f);
}

TEST(PropertyTween, DiesWithItsTarget) {
    testsupport::TestApp app;
    GameObject& go = GameObject::Create("ui");
    auto& image = go.AddComponent<Image>();
    PropertyTween::Fade(image, 0, 1.0);
    app.Advance(0.2);
    GameObject::Destroy(&go);
    app.Advance(1.0); // would write into freed memory if the tween outlived its target
    SUCCEED();
}
