#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Lets an authored animation fire a particle effect: an event of the clip named "PlayVfx" calls
// PlayVfx on the animated object. Without a particle it does nothing.
class AnimationEventPlayVfx : public engine::Component {
public:
    static constexpr const char* EVENT = "PlayVfx";

    engine::Ref<engine::ParticleSystem> particle;

    void PlayVfx();

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace game
