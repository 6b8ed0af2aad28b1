/*
 * Registers a collider with the physics system while it is enabled, and tests a single collider
 * against a point, with no hit while it is inactive or disabled.
 */
#include "engine/space/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/space/Physics2D.h"

namespace engine {

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    return isActiveAndEnabled() && Contains(transform().LocalToWorld(), worldPoint);
}

void Collider2D::OnEnable() {
    Physics2D::Current().Register(*this);
}

void Collider2D::OnDisable() {
    if (Engine* engine = Engine::TryCurrent()) {
        engine->System<Physics2D>().Unregister(*this);
    }
}

} // namespace engine
