#include "game/main/CatObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/space/BoxCollider2D.h"
#include "engine/space/CircleCollider2D.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenTo.h"

#include <algorithm>

namespace game {

void CatObject::Awake() {
    sp = gameObject().GetComponent<engine::SpriteRenderer>();
    bounds = sp ? sp->bounds() : engine::Bounds{transform().position(), {}};
    activeColor = ACTIVE_COLOR32.ToColor();
    savedPosition = transform().position();
    AddClickArea();
}

void CatObject::Init(bool legendary, engine::RenderMaterial material) {
    isLegendary = legendary;
    legendarySelectMaterial = material;
}

void CatObject::Active(bool forInit) {
    actived = true;
    engine::SpriteRenderer* renderer = sp.Get();
    if (!renderer) {
        return;
    }
    if (isLegendary) {
        renderer->material = legendarySelectMaterial;
    } else if (forInit) {
        renderer->color = activeColor;
    } else {
        engine::TweenTo<engine::Color>([renderer] { return renderer->color; },
                                       [renderer](engine::Color c) { renderer->color = c; },
                                       activeColor, ACTIVE_FADE_SECONDS)
            .SetTarget(*renderer);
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
    circleCollider2D->SetEnabled(false);
    engine::GameObject::Destroy(circleCollider2D.Get());
    circleCollider2D.Reset();
}

engine::Vec3 CatObject::GetTextPosition() const {
    engine::Vec3 p = transform().position();
    return {p.x, bounds.center.y + bounds.extents.y + 2 * bounds.extents.y * OFFSET_Y, p.z};
}

engine::Vec3 CatObject::GetMagicStickPosition(bool isCatRight) const {
    engine::Vec3 p = transform().position();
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
