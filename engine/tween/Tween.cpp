/*
 * Each call on a handle looks its tween up afresh through the manager and then reads or writes the
 * pooled TweenCore directly; killing goes back through TweenManager. The setters only store
 * options, which the manager reads while it starts and advances the tween, so a late change counts
 * only where that field is still to be read.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {

Tween::Tween(TweenManager& m, std::uint32_t i, std::uint32_t g)
    : manager(&m), index(i), generation(g) {}

// Slots are reused, so the index alone is not enough: once the slot of a handle with generation 1
// is recycled, it carries generation 2 and the lookup gives null.
TweenCore* Tween::Core() const {
    TweenManager* m = manager.Get();
    return m ? m->Find(index, generation) : nullptr;
}

// False during the delay, because `started` is set only when the delay has run out.
bool Tween::IsPlaying() const {
    TweenCore* c = Core();
    return c && c->started && !c->paused;
}

double Tween::Duration() const {
    TweenCore* c = Core();
    return c ? c->duration : 0;
}

double Tween::Elapsed() const {
    TweenCore* c = Core();
    return c ? c->position : 0;
}

void Tween::Kill(bool complete) {
    if (TweenCore* c = Core()) {
        manager->Kill(*c, complete);
    }
}

void Tween::Pause() {
    if (TweenCore* c = Core()) {
        c->paused = true;
    }
}

void Tween::Play() {
    if (TweenCore* c = Core()) {
        c->paused = false;
    }
}

Tween& Tween::SetEase(Ease ease, double overshoot) {
    if (TweenCore* c = Core()) {
        c->ease = ease;
        c->overshoot = overshoot;
    }
    return *this;
}

// A sequence adds the child's delay and loops to its own duration when the child joins, so both
// are frozen from then on.
Tween& Tween::SetDelay(double seconds) {
    if (TweenCore* c = Core(); c && !c->inSequence) {
        c->delay = std::max(0.0, seconds);
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenCore* c = Core(); c && !c->inSequence) {
        // Any negative count means endless, and 0 becomes 1.
        c->loops = loops < 0 ? -1 : std::max(1, loops);
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenCore* c = Core()) {
        c->unscaled = unscaledTime;
    }
    return *this;
}

Tween& Tween::SetSnapping(bool snap) {
    if (TweenCore* c = Core()) {
        c->snapping = snap;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (TweenCore* c = Core()) {
        c->relative = relative;
    }
    return *this;
}

Tween& Tween::SetTarget(GameObject& object) {
    return SetTarget(&object, object);
}

Tween& Tween::SetTarget(Component& component) {
    return SetTarget(&component, component);
}

// The id is the transform's address but the lifetime is its object's, so KillTweensOf(gameObject)
// does not match this tween.
Tween& Tween::SetTarget(Transform& transform) {
    return SetTarget(&transform, transform.gameObject());
}

Tween& Tween::SetTarget(const void* id, const Tracked& lifetime) {
    if (TweenCore* c = Core()) {
        c->hasTarget = true;
        c->targetId = id;
        c->targetLife = lifetime.GetLifetime();
    }
    return *this;
}

Tween& Tween::OnStart(Callback fn) {
    if (TweenCore* c = Core()) {
        c->onStart = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnUpdate(Callback fn) {
    if (TweenCore* c = Core()) {
        c->onUpdate = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnComplete(Callback fn) {
    if (TweenCore* c = Core()) {
        c->onComplete = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnKill(Callback fn) {
    if (TweenCore* c = Core()) {
        c->onKill = std::move(fn);
    }
    return *this;
}

Tween& Tween::OnStepComplete(Callback fn) {
    if (TweenCore* c = Core()) {
        c->onStepComplete = std::move(fn);
    }
    return *this;
}

} // namespace engine
