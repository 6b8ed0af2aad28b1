/*
 * Keeps the enabled colliders in a list and tests a point against them in that order. Each
 * collider stores its own index, so leaving takes no search: Unregister puts a null in its place,
 * and the next query closes the gaps before it walks the list.
 */
#include "engine/space/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/space/Collider2D.h"

namespace engine {

namespace {

// Local matrix without trigonometry for the common unrotated case.
Affine2D LocalMatrix(const Transform& t) {
    if (t.localRotation() == 0) {
        Vec3 p = t.localPosition(), s = t.localScale();
        return {s.x, 0, 0, s.y, p.x, p.y, s.z, p.z};
    }
    return Affine2D::FromTRS(t.localPosition(), t.localRotation(), t.localScale());
}

} // namespace

Physics2D& Physics2D::Current() {
    return Engine::Current().System<Physics2D>();
}

void Physics2D::Register(Collider2D& collider) {
    if (collider.slot >= 0) {
        return;
    }
    collider.slot = static_cast<int>(colliders.size());
    colliders.push_back(&collider);
}

void Physics2D::Unregister(Collider2D& collider) {
    if (collider.slot < 0) {
        return;
    }
    // Erasing here would shift the later colliders and make their stored slots wrong.
    colliders[static_cast<std::size_t>(collider.slot)] = nullptr;
    collider.slot = -1;
    ++holes;
}

void Physics2D::Compact() const {
    std::size_t out = 0;
    for (Collider2D* c : colliders) {
        if (c) {
            // Moving a collider down must update its slot too, or a later Unregister would clear
            // another one's entry. Writing in place works because out never passes the element
            // being read.
            c->slot = static_cast<int>(out);
            colliders[out++] = c;
        }
    }
    colliders.resize(out);
    holes = 0;
}

int Physics2D::ColliderCount() const {
    return static_cast<int>(colliders.size()) - holes;
}

int Physics2D::OverlapPoint(Vec2 point, std::span<Collider2D*> results) const {
    if (holes > 0) {
        Compact();
    }
    // Siblings share their parent's matrix: remember the last one instead of rebuilding it.
    const Transform* lastParent = nullptr;
    Affine2D parentMatrix;
    int count = 0;
    for (Collider2D* c : colliders) {
        if (count >= static_cast<int>(results.size())) {
            break;
        }
        const Transform& t = c->transform();
        const Transform* parent = t.parent();
        if (parent != lastParent) {
            lastParent = parent;
            parentMatrix = parent ? parent->LocalToWorld() : Affine2D{};
        }
        // Parent on the left: the local matrix applies first, then the parent's. A root uses its
        // local matrix alone.
        Affine2D m = parent ? parentMatrix * LocalMatrix(t) : LocalMatrix(t);
        if (c->Contains(m, point)) {
            results[static_cast<std::size_t>(count++)] = c;
        }
    }
    return count;
}

} // namespace engine
