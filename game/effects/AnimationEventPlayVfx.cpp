/*
 * Connects one named animation event to a particle effect: waking registers a handler on the
 * Animation beside it, and the handler activates the particle's object before playing it.
 */
#include "game/effects/AnimationEventPlayVfx.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace game {

void AnimationEventPlayVfx::Awake() {
    if (auto* animation = gameObject().GetComponent<engine::Animation>()) {
        animation->SetEventHandler(EVENT, [this](const engine::AnimationEventInfo&) { PlayVfx(); });
    }
}

void AnimationEventPlayVfx::PlayVfx() {
    if (particle) {
        particle->gameObject().SetActive(true);
        particle->Play();
    }
}

} // namespace game
