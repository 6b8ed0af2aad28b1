/*
 * Drives a component's callbacks through guarded steps that do nothing when repeated or out of
 * turn. Enabling registers it with the engine for Start and the per-frame list; disabling takes it
 * off that list and bumps the serial.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() {
    if (runnerIndex >= 0) {
        // There may be no engine any more, and then there is no list to leave.
        if (Engine* e = Engine::TryCurrent()) {
            e->RemoveFromRunner(*this);
        }
    }
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) {
        return;
    }
    isEnabled = value;
    if (!owner->activeInHierarchy() || destroying) {
        return;
    }
    if (value) {
        RunAwake();
        RunEnable();
    } else {
        RunDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return isEnabled && !destroying && owner->activeInHierarchy();
}

void Component::RunAwake() {
    if (awoken || destroying) {
        return;
    }
    awoken = true;
    Awake();
}

void Component::RunEnable() {
    if (runningEnabled || !isEnabled || destroying || !owner->activeInHierarchy()) {
        return;
    }
    // Set before the callback, so an OnEnable that disables its own component still gets the
    // matching OnDisable.
    runningEnabled = true;
    Engine& engine = Engine::Current();
    if (!started) {
        engine.QueueStart(*this);
    }
    if (WantsUpdate() && runnerIndex < 0) {
        engine.AddToRunner(*this);
    }
    OnEnable();
}

void Component::RunDisable() {
    if (!runningEnabled) {
        return;
    }
    runningEnabled = false;
    ++deactivationSerial;
    if (runnerIndex >= 0) {
        Engine::Current().RemoveFromRunner(*this);
    }
    OnDisable();
}

} // namespace engine
