/*
 * Hands out copies of a template effect and takes them back, so that effects are reused instead of
 * created anew each time. PlayAt gets a copy and plays it; when the system stops, the copy's
 * ReturnToPool calls Release, which stores it as idle or destroys it if the pool is full.
 */
#include "game/VFXPoolController.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "game/ReturnToPool.h"

#include <algorithm>

namespace game {

engine::ParticleSystem* VFXPoolController::Create() {
    const engine::ParticleSystem* source = vfx.Get();
    if (!source) {
        return nullptr;
    }
    auto& copy =
        engine::GameObject::Create(source->gameObject().name(), &transform(), nullptr, false);
    copy.transform().SetLocalScale(source->transform().localScale());
    auto& system = copy.AddComponent<engine::ParticleSystem>();
    system.settings = source->settings;
    // Get activates the copy before PlayAt has moved it, so starting is left to the explicit Play.
    system.settings.playOnAwake = false;
    system.sprite = source->sprite;
    system.sortingOrder = source->sortingOrder;
    system.stopAction = engine::ParticleStopAction::Callback;
    auto& back = copy.AddComponent<ReturnToPool>();
    back.system = &system;
    back.pool = this;
    return &system;
}

engine::ParticleSystem* VFXPoolController::Get() {
    engine::ParticleSystem* system = nullptr;
    // An idle copy may have been destroyed meanwhile; its reference then reads null and is
    // dropped, and the search goes on.
    while (!idle.empty() && !system) {
        // LinkedList and Stack pools both hand out the most recently returned effect.
        system = idle.back().Get();
        idle.pop_back();
    }
    if (!system) {
        system = Create();
    }
    if (system) {
        system->gameObject().SetActive(true);
    }
    return system;
}

bool VFXPoolController::Release(engine::ParticleSystem& system) {
    engine::Ref<engine::ParticleSystem> ref(system);
    // Storing the same effect twice would let two callers get it at once.
    if (collectionChecks && std::find(idle.begin(), idle.end(), ref) != idle.end()) {
        engine::Log::Error("VFX pool: releasing an effect that is already in the pool");
        return false;
    }
    // With maxPoolSize 10, a copy returned while ten are idle is destroyed; that still counts as a
    // successful release.
    if (static_cast<int>(idle.size()) >= maxPoolSize) {
        engine::GameObject::Destroy(&system.gameObject());
        return true;
    }
    system.gameObject().SetActive(false);
    idle.push_back(ref);
    return true;
}

void VFXPoolController::PlayAt(engine::Vec3 position) {
    engine::ParticleSystem* system = Get();
    if (!system) {
        return;
    }
    system->transform().SetPosition(position);
    system->gameObject().SetActive(true);
    system->Play();
}

} // namespace game
