#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class VFXPoolController;

// Sends a pooled effect back to its pool once it has played out.
class ReturnToPool : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> system;
    engine::Ref<VFXPoolController> pool;

protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Connection stoppedConnection;
};

} // namespace game
