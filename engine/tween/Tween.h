#pragma once

#include "engine/core/Tracked.h"
#include "engine/tween/TweenCore.h"

#include <cstdint>
#include <functional>

namespace engine {

class GameObject;
class Component;
class Transform;
class TweenManager;

// A handle to a running tween (or sequence). Cheap to copy; every setter returns the handle so
// options chain: `Tween t = TransformTween::Move(tr, to, 0.5); t.SetEase(Ease::InOutSine)`.
// Options apply before the tween starts (its first update, after creation frame). A handle of a
// tween that completed or was killed reads as inactive and its calls do nothing.
//
// Defaults: ease OutQuad, no delay, one loop, scaled time. A tween is first advanced in the frame
// after it was made; it captures its start value when it starts (after its delay) and lands
// exactly on its end value. Completing kills it: OnComplete, then OnKill. A tween whose target
// object is destroyed is killed silently (no callback runs, since callbacks usually belong to
// that object).
class Tween {
public:
    using Callback = std::function<void()>;

    Tween() = default;

    bool IsActive() const { return Core() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    double Duration() const;
    double Elapsed() const;
    // Stops the tween; with `complete`, it first jumps to its end and runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end, runs OnComplete and kills.
    void Complete() { Kill(true); }
    void Pause();
    void Play();

    Tween& SetEase(Ease ease, double overshoot = DEFAULT_BACK_OVERSHOOT);
    Tween& SetDelay(double seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: runs in real (unscaled) time, so it moves while the time scale is 0.
    Tween& SetUpdate(bool unscaledTime);
    // Rounds every value to whole numbers.
    Tween& SetSnapping(bool snap);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // The object whose destruction kills the tween and whose KillTweensOf() finds it.
    Tween& SetTarget(GameObject& object);
    Tween& SetTarget(Component& component);
    Tween& SetTarget(Transform& transform);
    Tween& SetTarget(const void* id, const Tracked& lifetime);

    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    Tween& OnComplete(Callback fn);
    Tween& OnKill(Callback fn);
    Tween& OnStepComplete(Callback fn);

    bool operator==(const Tween& o) const {
        return manager == o.manager && index == o.index && generation == o.generation;
    }

    // The live state behind the handle, or null: for building new kinds of tween on top.
    TweenCore* Core() const;

    bool SameManager(const Tween& o) const { return manager.Get() == o.manager.Get(); }

protected:
    friend class TweenManager;
    Tween(TweenManager& m, std::uint32_t index, std::uint32_t generation);

    Ref<TweenManager> manager;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

} // namespace engine
