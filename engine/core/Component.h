#pragma once

#include "engine/core/Tracked.h"

#include <cstdint>

namespace engine {

class GameObject;
class Transform;

// Base of everything attached to a GameObject. Lifecycle, in this order: Awake once, when the
// object first becomes active in the hierarchy (at once if it already is when the component is
// added); OnEnable each time it becomes active and enabled; Start once, before its first Update;
// Update then LateUpdate each frame while active and enabled; OnDisable; OnDestroy (only after
// Awake).
class Component : public Tracked {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

    bool enabled() const { return isEnabled; }
    // Enabling or disabling runs OnEnable / OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool value);
    // Active in the hierarchy and enabled: Update runs, and so does what the component owns.
    bool isActiveAndEnabled() const;

    // Counts the times this component stopped being active and enabled; timed routines compare
    // it to stop when their owner is deactivated or destroyed, even if it came back since.
    std::uint32_t DeactivationSerial() const { return deactivationSerial; }

    bool HasAwoken() const { return awoken; }
    bool IsBeingDestroyed() const { return destroying; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Components that never need Update / LateUpdate can say so to stay off the per-frame list.
    virtual bool WantsUpdate() const { return true; }

private:
    friend class GameObject;
    friend class Engine;

    void RunAwake();
    void RunEnable();
    void RunDisable();

    GameObject* owner = nullptr; // the owning object; outlives the component
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool runningEnabled = false; // OnEnable ran and OnDisable has not
    bool destroying = false;
    bool destroyQueued = false;
    std::uint32_t deactivationSerial = 0;
    int runnerIndex = -1; // slot in the engine's per-frame list, -1 when off it
};

} // namespace engine
