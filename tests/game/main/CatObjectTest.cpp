/*
 * Checks one cat at a time on a small map built in code: its hit area, how it shows that it was
 * found, its shake, and where the text and the stick are placed beside it. A map is put together
 * with LevelBuilder and then activated, after which a cat has its box collider and remembers its
 * place. Active's argument tells a find made now (false), which fades and pulses, from one
 * restored from a save (true), which shows at once. Hit areas are measured with real point queries
 * through HitsAt.
 */
#include "game/main/CatObject.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/space/BoxCollider2D.h"
#include "engine/space/CircleCollider2D.h"
#include "engine/space/Physics2D.h"
#include "engine/store/Prefs.h"
#include "tests/game/main/LevelFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using engine::Vec2;
using engine::Vec3;
using game::CatObject;
using levelfixture::LevelBuilder;

class CatObjectTest : public ::testing::Test {
protected:
    // How many colliders carry a cat at `p`.
    int HitsAt(Vec2 p) {
        // The query writes into this fixed buffer, so a count can reach 20 at most; the tests
        // expect 2 or fewer.
        std::array<engine::Collider2D*, 20> buffer{};
        return engine::Physics2D::OverlapPointNonAlloc(p, buffer);
    }
    testsupport::TestApp app;
};

TEST_F(CatObjectTest, BoxHitAreaIsSpritePlusBonusRaisedToMinimum) {
    struct Case {
        Vec2 sprite;
        Vec2 box;
    };
    const Case cases[] = {
        {{0.5f, 3}, {1.5f, 3.25f}}, {{2, 2}, {2.25f, 2.25f}}, {{0, 0}, {1.5f, 1.5f}}};
    for (const Case& c : cases) {
        Vec2 box = CatObject::BoxSizeFor(c.sprite);
        EXPECT_FLOAT_EQ(box.x, c.box.x);
        EXPECT_FLOAT_EQ(box.y, c.box.y);
    }
}

TEST_F(CatObjectTest, CreationAddsBoxAroundTheSpriteAndRemembersPlace) {
    LevelBuilder b;
    // Pivot at the bottom centre: the picture, and so the box, stands above the position.
    CatObject& cat = b.Cat(1, 2, -3, 0.5f, 3, {0.5f, 0});
    b.Activate();
    ASSERT_NE(cat.BoxCollider(), nullptr);
    EXPECT_FLOAT_EQ(cat.BoxCollider()->size.x, 1.5f);
    EXPECT_FLOAT_EQ(cat.BoxCollider()->size.y, 3.25f);
    EXPECT_FLOAT_EQ(cat.BoxCollider()->offset.y, 1.5f);
    EXPECT_EQ(cat.SavedPosition(), Vec3(2, -3, 0));
    EXPECT_TRUE(cat.CanActive());
    // The box is centred 1.5 above the position, at y -1.5, and spans x 1.25 to 2.75 and y -3.125
    // to 0.125. The first point lies beside the picture, inside the widened box; the second is
    // just below the box.
    EXPECT_EQ(HitsAt({2.7f, -1.4f}), 1);
    EXPECT_EQ(HitsAt({2, -3.2f}), 0);
    EXPECT_EQ(cat.CircleCollider(), nullptr);
}

TEST_F(CatObjectTest, ActiveFadesTintOrSetsItAtOnceOrSwitchesMaterial) {
    LevelBuilder b;
    CatObject& fading = b.Cat(1, -5, 0);
    CatObject& restored = b.Cat(2, 0, 0);
    CatObject& legendary = b.Cat(3, 5, 0);
    b.Activate();
    // A legendary cat is found by switching its material, not its tint, so it is put on the grey
    // material first and must end white on the default one.
    legendary.Init(true, engine::RenderMaterial::Default);
    legendary.Sprite()->material = engine::RenderMaterial::Grey;
    const engine::Color found = CatObject::ACTIVE_COLOR32.ToColor();

    fading.Active(false);
    restored.Active(true);
    legendary.Active(false);
    EXPECT_FALSE(fading.CanActive());
    EXPECT_EQ(restored.Sprite()->color, found);
    EXPECT_EQ(legendary.Sprite()->material, engine::RenderMaterial::Default);
    EXPECT_EQ(legendary.Sprite()->color, engine::Color::White());

    // The fade must still be under way at 0.25 s and finished by 0.55 s.
    app.Advance(0.25);
    EXPECT_NE(fading.Sprite()->color, found);
    EXPECT_LT(fading.Sprite()->color.b, 1.0f);
    app.Advance(0.3);
    EXPECT_EQ(fading.Sprite()->color, found);
}

TEST_F(CatObjectTest, ReSelectShakesOnlyAFoundCatAndEndsWhereItWasPlaced) {
    LevelBuilder b;
    CatObject& cat = b.Cat(1, 3, 4);
    b.Activate();
    // This cat is not found yet, so the call must leave it still.
    cat.ReSelect();
    app.Advance(0.1);
    EXPECT_EQ(cat.transform().position(), Vec3(3, 4, 0));

    cat.Active(true);
    cat.transform().SetPosition({3.05f, 4, 0}); // left off its place by an earlier shake
    // The shake is centred on the saved position, not on where the cat happens to stand. Were it
    // centred on 3.05, repeated shakes could carry the cat away from its place.
    cat.ReSelect();
    bool moved = false;
    for (int i = 0; i < 10; ++i) {
        app.Step();
        Vec3 p = cat.transform().position();
        moved = moved || p != Vec3(3, 4, 0);
        EXPECT_LE(Vec3::Distance(p, {3, 4, 0}), 0.1f + 1e-4f);
    }
    EXPECT_TRUE(moved);
    app.Advance(0.2);
    EXPECT_EQ(cat.transform().position(), Vec3(3, 4, 0));
}

TEST_F(CatObjectTest, HintCircleWidensTheHitAreaUntilReset) {
    LevelBuilder b;
    CatObject& cat = b.Cat(1, 0, 0);
    b.Activate();
    // Its distance from the centre is 1.1 x 1.414 = 1.56, less than 1.68, while the box reaches
    // just 0.75 along either axis.
    Vec2 nearEdge{1.1f, 1.1f}; // outside the 1.5 box, inside the 1.68 circle
    EXPECT_EQ(HitsAt(nearEdge), 0);
    cat.ResetNormalClickArea(); // nothing to reset
    cat.SetClickAreaWhenHint();
    // The second call must not add another circle: the centre then counts 2 colliders, one box and
    // one circle.
    cat.SetClickAreaWhenHint();
    ASSERT_NE(cat.CircleCollider(), nullptr);
    EXPECT_FLOAT_EQ(cat.CircleCollider()->radius, 1.68f);
    EXPECT_EQ(HitsAt(nearEdge), 1);
    EXPECT_EQ(HitsAt({0, 0}), 2);
    cat.ResetNormalClickArea();
    // The circle stops taking hits at once, although the component itself is looked for after the
    // next frame, when it is gone.
    EXPECT_EQ(HitsAt(nearEdge), 0);
    EXPECT_EQ(HitsAt({0, 0}), 1);
    app.Step();
    EXPECT_EQ(cat.gameObject().GetComponent<engine::CircleCollider2D>(), nullptr);
    EXPECT_NE(cat.BoxCollider(), nullptr);
}

TEST_F(CatObjectTest, TextAndMagicStickStandAboveTheSprite) {
    LevelBuilder b;
    CatObject& cat = b.Cat(1, 0, 2, 1, 2); // sprite top at y 3, height 2
    CatObject& left = b.Cat(2, -4, 0, 1, 1);
    b.Activate();
    EXPECT_FLOAT_EQ(cat.GetTextPosition().x, 0);
    // The text stands 0.8 of the sprite's height above its top: 3 + 1.6 = 4.6.
    EXPECT_FLOAT_EQ(cat.GetTextPosition().y, 3 + 2 * 0.8f);
    // A cat at x 0 counts as on the right: the stick stands to its left.
    Vec3 stick = cat.GetMagicStickPosition(cat.transform().position().x >= 0);
    EXPECT_FLOAT_EQ(stick.x, -0.55f);
    EXPECT_FLOAT_EQ(stick.y, 3.25f);
    EXPECT_FLOAT_EQ(left.GetMagicStickPosition(false).x, -4 + 0.55f);
}

TEST_F(CatObjectTest, AFreshFindPulsesARingAndEveryFoundCatKeepsABadge) {
    engine::Resources::SetRoot(CATSEEK_CONTENT_DIR);
    // The badge depends on a stored setting that is on by default, so an empty store in memory
    // keeps this test apart from saved preferences.
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    LevelBuilder b;
    CatObject& fresh = b.Cat(1, -5, 0, 1, 2);
    CatObject& restored = b.Cat(2, 5, 0, 1, 2);
    CatObject& legendary = b.Cat(3, 0, 5, 1, 2);
    b.Activate();
    legendary.Init(true, engine::RenderMaterial::Default);
    fresh.Active(false);
    restored.Active(true);
    legendary.Active(false);

    ASSERT_NE(fresh.FoundRing(), nullptr);
    EXPECT_EQ(restored.FoundRing(), nullptr);
    for (CatObject* cat : {&fresh, &restored, &legendary}) {
        ASSERT_NE(cat->FoundBadge(), nullptr);
        auto* badge = cat->FoundBadge()->GetComponent<engine::SpriteRenderer>();
        // Above the map's front props, in colour even on a grey legendary map, at the sprite's
        // top corner, as large as the cat's height asks.
        EXPECT_GT(badge->sortingOrder, 100 + 200);
        EXPECT_EQ(badge->material, engine::RenderMaterial::Default);
        ASSERT_NE(badge->sprite, nullptr);
        EXPECT_NEAR(badge->sprite->size().x, 2 * CatObject::BADGE_SHARE, 1e-3f);
        engine::Vec3 offset =
            cat->FoundBadge()->transform().position() - cat->transform().position();
        // The badge's centre sits a quarter of the badge's size inside the sprite's corner on both
        // axes, so a quarter of it sticks out. The sprite is 1 x 2, which puts that corner at
        // (0.5, 1) from its centre.
        float quarter = 2 * CatObject::BADGE_SHARE / 4;
        EXPECT_NEAR(offset.x, 0.5f - quarter, 1e-4f);
        EXPECT_NEAR(offset.y, 1.0f - quarter, 1e-4f);
        EXPECT_EQ(cat->transform().childCount(), 0) << "level play owns a cat's children";
    }
    auto* ring = fresh.FoundRing()->GetComponent<engine::SpriteRenderer>();
    float startSize = ring->bounds().Size().x;
    app.Advance(CatObject::RING_PULSE_SECONDS / 2);
    EXPECT_GT(ring->bounds().Size().x, startSize);
    EXPECT_LT(ring->color.a, 1.0f);
    // One and a half pulses have passed by now, so the ring has removed itself; the badge stays.
    app.Advance(CatObject::RING_PULSE_SECONDS);
    EXPECT_EQ(fresh.FoundRing(), nullptr);
    ASSERT_NE(fresh.FoundBadge(), nullptr);
    // The badge is not a child of the cat, so destroying the cat does not take it along by itself.
    // The Ref turns false once the badge is destroyed.
    engine::Ref<engine::GameObject> badge = fresh.FoundBadge();
    engine::GameObject::Destroy(&fresh.gameObject());
    app.Step();
    EXPECT_FALSE(badge) << "the badge goes with its cat";
}

TEST_F(CatObjectTest, TheBadgeSettingSwitchesTheBadgeOffButNotTheRing) {
    engine::Prefs::Use(engine::PrefStore::OpenInMemory());
    EXPECT_TRUE(CatObject::foundBadge.Get());
    CatObject::foundBadge.Set(false);
    LevelBuilder b;
    CatObject& cat = b.Cat(1, 0, 0);
    b.Activate();
    cat.Active(false);
    EXPECT_EQ(cat.FoundBadge(), nullptr);
    EXPECT_NE(cat.FoundRing(), nullptr);
    // The fallback of -1 tells a stored "off" (0) from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("GameSetting_found_badge", -1), 0);
    // The setting is a static member shared by the whole test program, so it is switched back on.
    CatObject::foundBadge.Set(true);
}

} // namespace
