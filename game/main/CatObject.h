#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/render/RenderList.h"
#include "kit/data/KitBoolean.h"

#include <algorithm>

namespace engine {
class BoxCollider2D;
class CircleCollider2D;
class SpriteRenderer;
} // namespace engine

namespace game {

// A hidden cat on a level map. Taps reach it only through the colliders it adds to itself: a
// box around its sprite, widened to a finger's size, and a circle while a hint marks it. Found
// once, it stays found: tinted, or in full colour in a legendary level, and marked in a way that
// does not rest on colour alone: a ring pulses out from it and a check badge stays beside it.
class CatObject : public engine::Component {
public:
    // The tint of a found cat in a normal level.
    static constexpr engine::Color32 ACTIVE_COLOR32{255, 194, 107, 255};
    // Height of the text label above the sprite, as a fraction of the sprite's height.
    static constexpr float OFFSET_Y = 0.8f;
    static constexpr engine::Vec2 MIN_BOX_SIZE{1.5f, 1.5f};
    static constexpr engine::Vec2 BONUS_BOX_SIZE{0.25f, 0.25f};
    static constexpr float RADIUS = 1.68f;
    static constexpr engine::Vec2 OFFSET_MAGIC_STICK{0.55f, 0.25f};
    static constexpr float ACTIVE_FADE_SECONDS = 0.5f;

    // The found marks draw above the map's front props, so that a cat found behind a bush shows.
    static constexpr int FOUND_MARK_ORDER = 400;
    static constexpr double RING_PULSE_SECONDS = 0.6;
    // The ring grows from this share of the cat's larger side to the second.
    static constexpr float RING_START = 0.8f;
    static constexpr float RING_END = 1.7f;
    // The badge's size: a share of the cat's height, never smaller than the minimum (units).
    static constexpr float BADGE_SHARE = 0.42f;
    static constexpr float BADGE_MIN_SIZE = 0.7f;
    static constexpr const char* RING_SPRITE = "Sprites/UI/found_ring";
    static constexpr const char* BADGE_SPRITE = "Sprites/UI/found_badge";
    // The player's setting for the check badge (on unless switched off).
    static inline kit::KitBoolean foundBadge{"GameSetting_found_badge", true};

    // Authored in the template.
    bool isBlack = false;
    int id = 0;

    // The box hit area for a sprite of `spriteSize` local units: the sprite plus the bonus,
    // raised per axis to the minimum.
    static engine::Vec2 BoxSizeFor(engine::Vec2 spriteSize) {
        engine::Vec2 grown = spriteSize + BONUS_BOX_SIZE;
        return {std::max(grown.x, MIN_BOX_SIZE.x), std::max(grown.y, MIN_BOX_SIZE.y)};
    }

    void Init(bool isLegendary, engine::RenderMaterial material);
    // Marks the cat found: the found material in a legendary level, else the found tint, at
    // once when restoring (`forInit`) or faded in over half a second. A fresh find pulses the
    // ring; the badge (when the setting is on) appears either way.
    void Active(bool forInit);
    bool CanActive() const { return !actived; }
    bool IsBlackCat() const { return isBlack; }
    // Shakes a found cat that is tapped again, from where it was placed.
    void ReSelect();

    void AddClickArea();
    void SetClickAreaWhenHint();
    void ResetNormalClickArea();

    engine::Vec3 GetTextPosition() const;
    engine::Vec3 GetMagicStickPosition(bool isCatRight) const;

    engine::SpriteRenderer* Sprite() const;
    engine::BoxCollider2D* BoxCollider() const;
    engine::CircleCollider2D* CircleCollider() const;
    bool IsLegendary() const { return isLegendary; }
    engine::RenderMaterial LegendarySelectMaterial() const { return legendarySelectMaterial; }
    engine::Vec3 SavedPosition() const { return savedPosition; }
    engine::Bounds SpriteBounds() const { return bounds; }
    engine::GameObject* FoundRing() const { return foundRing.Get(); }
    engine::GameObject* FoundBadge() const { return foundBadge_.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    void PulseRing();
    void AddBadge();
    // A picture of the found marks beside the cat, centred at world `position`, `size` wide.
    engine::GameObject& MarkPicture(const char* name, const char* sprite, engine::Vec3 position,
                                    float size, int order);

    engine::Ref<engine::SpriteRenderer> sp;
    engine::Ref<engine::GameObject> foundRing;
    engine::Ref<engine::GameObject> foundBadge_;
    bool actived = false;
    engine::Bounds bounds;
    engine::Color activeColor;
    engine::Vec3 savedPosition;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    engine::Ref<engine::CircleCollider2D> circleCollider2D;
    bool isLegendary = false;
    engine::RenderMaterial legendarySelectMaterial = engine::RenderMaterial::Default;
};

} // namespace game
