/*
 * Subscribes to the particle system's stopped event on start and answers it by releasing the
 * system to the pool.
 */
#include "game/ReturnToPool.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "game/VFXPoolController.h"

namespace game {

void ReturnToPool::Start() {
    if (!system) {
        system = gameObject().GetComponent<engine::ParticleSystem>();
    }
    if (!system) {
        return;
    }
    system->stopAction = engine::ParticleStopAction::Callback;
    // The handler holds tracked references, so it does nothing once this component or its pool is
    // gone.
    engine::Ref<ReturnToPool> self(this);
    stoppedConnection = system->stopped.Subscribe([self](engine::ParticleSystem& stopped) {
        if (self && self->pool) {
            self->pool->Release(stopped);
        }
    });
}

} // namespace game
