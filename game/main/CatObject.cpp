/*
 * Gives a cat its tap areas and its found look. Awake caches the sprite's bounds, the resting
 * position and the tint, and later placement of marks, labels and shakes relies on those values,
 * so the cat must stand in its final place by then. Active switches it to found for good and adds
 * the ring and badge as separate objects, which OnDestroy removes. A hint adds a circle collider
 * next to the permanent box, and ResetNormalClickArea takes it away again.
 */
#include "game/main/CatObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/space/BoxCollider2D.h"
#include "engine/space/CircleCollider2D.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenTo.h"

#include <algorithm>

namespace game {

void CatObject::Awake() {
    sp = gameObject().GetComponent<engine::SpriteRenderer>();
    // These are world bounds taken once; they do not follow the cat if it is moved later. Without
    // a renderer they shrink to a point at the cat's position.
    bounds = sp ? sp->bounds() : engine::Bounds{transform().position(), {}};
    activeColor = ACTIVE_COLOR32.ToColor();
    savedPosition = transform().position();
    AddClickArea();
}

// Must run before Active, which picks between material and tint from these two values.
void CatObject::Init(bool legendary, engine::RenderMaterial material) {
    isLegendary = legendary;
    legendarySelectMaterial = material;
}

void CatObject::Active(bool forInit) {
    actived = true;
    if (!forInit) {
        PulseRing();
    }
    if (foundBadge.Get()) {
        AddBadge();
    }
    // The marks are added before this test, so even a cat without a renderer gets them.
    engine::SpriteRenderer* renderer = sp.Get();
    if (!renderer) {
        return;
    }
    if (isLegendary) {
        renderer->material = legendarySelectMaterial;
    } else if (forInit) {
        renderer->color = activeColor;
    } else {
        // The fade is tied to the renderer, not the transform, so the KillTweensOf call in
        // ReSelect does not cut it short.
        engine::TweenTo<engine::Color>([renderer] { return renderer->color; },
                                       [renderer](engine::Color c) { renderer->color = c; },
                                       activeColor, ACTIVE_FADE_SECONDS)
            .SetTarget(*renderer);
    }
}

engine::GameObject& CatObject::MarkPicture(const char* name, const char* sprite,
                                           engine::Vec3 position, float size, int order) {
    // Beside the cat rather than under it: level play takes a cat's children for hint circles.
    auto& mark = engine::GameObject::Create(name, transform().parent());
    mark.transform().SetPosition(position);
    auto& renderer = mark.AddComponent<engine::SpriteRenderer>();
    renderer.sortingOrder = order;
    // A missing picture is logged by the resource loader; the cat's tint still shows the find.
    auto texture = engine::Resources::Load<engine::Texture>(sprite);
    if (texture && texture.Value()->width() > 0) {
        // Pixels per unit is chosen so that the picture comes out `size` wide: 128 pixels at size
        // 2 give 64 per unit. If loading fails, the mark is still returned, only without a sprite.
        float pixels = static_cast<float>(texture.Value()->width());
        renderer.sprite = engine::Sprite::Create(texture.Value(), pixels / size);
    }
    return mark;
}

void CatObject::PulseRing() {
    if (foundRing) {
        return;
    }
    engine::Vec3 size = bounds.Size();
    float side = std::max(size.x, size.y);
    engine::Vec3 centre = bounds.center - transform().position();
    engine::GameObject& ring =
        MarkPicture("FoundRing", RING_SPRITE, centre, side * RING_START, FOUND_MARK_ORDER);
    foundRing = &ring;
    auto* renderer = ring.GetComponent<engine::SpriteRenderer>();
    // The picture is already made at RING_START of the cat's side, so the scale is the ratio 1.7 /
    // 0.8 = 2.125. For a side of 2 the ring grows from 1.6 to 3.4.
    engine::TransformTween::Scale(ring.transform(), RING_END / RING_START, RING_PULSE_SECONDS)
        .SetEase(engine::Ease::OutQuad);
    engine::Color clear = renderer->color;
    clear.a = 0;
    engine::Ref<engine::GameObject> ref = &ring;
    engine::TweenTo<engine::Color>([renderer] { return renderer->color; },
                                   [renderer](engine::Color c) { renderer->color = c; }, clear,
                                   RING_PULSE_SECONDS)
        .SetEase(engine::Ease::InQuad)
        .SetTarget(*renderer)
        .OnComplete([ref] {
            // The cat's OnDestroy may have removed the ring before the fade ends.
            if (ref) {
                engine::GameObject::Destroy(ref.Get());
            }
        });
}

void CatObject::AddBadge() {
    if (foundBadge_) {
        return;
    }
    // At the sprite's top corner on the side away from the cat's centre line, half outside.
    engine::Vec3 size = bounds.Size();
    // A cat 2 high gets a badge of 0.84; one 1 high would get 0.42 and is raised to 0.7.
    float badge = std::max(size.y * BADGE_SHARE, BADGE_MIN_SIZE);
    engine::Vec3 corner{bounds.center.x + bounds.extents.x - badge * 0.25f,
                        bounds.center.y + bounds.extents.y - badge * 0.25f, 0};
    foundBadge_ = &MarkPicture("FoundBadge", BADGE_SPRITE, corner, badge, FOUND_MARK_ORDER + 1);
}

void CatObject::OnDestroy() {
    // The marks stand beside the cat, so they go with it explicitly.
    for (engine::Ref<engine::GameObject>* mark : {&foundRing, &foundBadge_}) {
        // Either mark may be missing: the ring destroys itself after its pulse, and the badge
        // depends on the player's setting.
        if (*mark) {
            engine::GameObject::Destroy(mark->Get());
        }
    }
}

void CatObject::ReSelect() {
    if (!actived) {
        return;
    }
    // A shake still running would leave the cat off its place; restart from where it belongs.
    engine::KillTweensOf(transform());
    transform().SetPosition(savedPosition);
    engine::TransformTween::ShakePosition(transform(), 0.2, 0.1f, 10, 90, false, true);
}

void CatObject::AddClickArea() {
    auto& box = gameObject().AddComponent<engine::BoxCollider2D>();
    // The box first takes the sprite's own rectangle, around the sprite's centre.
    engine::Bounds local = sp && sp->sprite ? sp->sprite->bounds() : engine::Bounds{};
    box.offset = local.center.XY();
    // A sprite of 1 by 2 grows to 1.25 by 2.25, and the minimum then makes it 1.5 by 2.25. Without
    // a sprite the box still gets the minimum size.
    box.size = BoxSizeFor(local.Size().XY());
    boxCollider2D = &box;
}

void CatObject::SetClickAreaWhenHint() {
    // One circle at most: a second hint on the same cat keeps the first circle.
    if (circleCollider2D) {
        return;
    }
    auto& circle = gameObject().AddComponent<engine::CircleCollider2D>();
    circle.radius = RADIUS;
    circleCollider2D = &circle;
}

void CatObject::ResetNormalClickArea() {
    if (!circleCollider2D) {
        return;
    }
    // Disabling first stops the circle from taking taps whenever the destroy takes effect.
    // Emptying the reference lets the next hint add a new circle.
    circleCollider2D->SetEnabled(false);
    engine::GameObject::Destroy(circleCollider2D.Get());
    circleCollider2D.Reset();
}

engine::Vec3 CatObject::GetTextPosition() const {
    engine::Vec3 p = transform().position();
    // The label sits 0.8 of the sprite's height above its top edge: with the centre at 0 and a
    // half height of 1, y is 1 + 1.6 = 2.6.
    return {p.x, bounds.center.y + bounds.extents.y + 2 * bounds.extents.y * OFFSET_Y, p.z};
}

engine::Vec3 CatObject::GetMagicStickPosition(bool isCatRight) const {
    engine::Vec3 p = transform().position();
    // A cat on the right gets the stick 0.55 to its left, any other cat 0.55 to its right.
    float x = isCatRight ? p.x - OFFSET_MAGIC_STICK.x : p.x + OFFSET_MAGIC_STICK.x;
    return {x, bounds.center.y + bounds.extents.y + OFFSET_MAGIC_STICK.y, p.z};
}

engine::SpriteRenderer* CatObject::Sprite() const {
    return sp.Get();
}

engine::BoxCollider2D* CatObject::BoxCollider() const {
    return boxCollider2D.Get();
}

engine::CircleCollider2D* CatObject::CircleCollider() const {
    return circleCollider2D.Get();
}

} // namespace game
