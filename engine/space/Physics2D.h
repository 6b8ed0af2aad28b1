#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

#include <span>
#include <vector>

namespace engine {

class Collider2D;

// The registry of active colliders and the point query. Results come in the order the colliders
// were enabled (a stable order: the same scene gives the same order every time).
class Physics2D : public EngineSystem {
public:
    static Physics2D& Current();

    // Fills `results` with the colliders containing `point`, up to its size, without allocating;
    // returns how many were written. Colliders past the buffer's end are not reported.
    int OverlapPoint(Vec2 point, std::span<Collider2D*> results) const;
    static int OverlapPointNonAlloc(Vec2 point, std::span<Collider2D*> results) {
        return Current().OverlapPoint(point, results);
    }
    int ColliderCount() const;

    void Register(Collider2D& collider);
    void Unregister(Collider2D& collider);

private:
    void Compact() const;

    mutable std::vector<Collider2D*> colliders; // null where one left; compacted lazily
    mutable int holes = 0;
};

} // namespace engine
