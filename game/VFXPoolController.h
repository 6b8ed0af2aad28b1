#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

namespace game {

enum class PoolType { Stack = 0, LinkedList = 1 };

// A pool of copies of one particle effect. A copy taken from the pool is activated; once it has
// played out it returns itself (ReturnToPool) and is deactivated. At most maxPoolSize idle copies
// are kept; extra returned ones are destroyed.
class VFXPoolController : public engine::Component {
public:
    static constexpr int DEFAULT_CAPACITY = 10;

    // The effect template to copy (kept inactive by the scene).
    engine::Ref<engine::ParticleSystem> vfx;
    PoolType poolType = PoolType::Stack;
    // Refuse releasing an effect that is already idle in the pool.
    bool collectionChecks = true;
    int maxPoolSize = 10;

    // An active copy, idle or new; null without a template.
    engine::ParticleSystem* Get();
    // False (and logged) for an effect already idle when collectionChecks is on.
    bool Release(engine::ParticleSystem& system);
    int CountInactive() const { return static_cast<int>(idle.size()); }
    // Takes an effect, moves it to `position`, activates and plays it.
    void PlayAt(engine::Vec3 position);

protected:
    bool WantsUpdate() const override { return false; }

private:
    engine::ParticleSystem* Create();

    std::vector<engine::Ref<engine::ParticleSystem>> idle;
};

} // namespace game
