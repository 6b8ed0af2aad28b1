/*
 * Simulates a 2D particle emitter. Play starts a cycle with a burst, and each Update passes a time
 * step to Simulate, which ages the live particles, drops the expired ones and emits new ones.
 * Stop, Clear and Simulate all finish in FinishIfDone, which raises `stopped` once emission is
 * over and no particle is left.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::Awake() {
    if (settings.playOnAwake) {
        Play();
    }
}

void ParticleSystem::Play() {
    // Xorshift never leaves zero, so a zero seed is replaced by 1.
    rng = settings.seed ? settings.seed : 1;
    emitting = true;
    pendingStopAction = true;
    cycleTime = 0;
    emitDebt = 0;
    Emit(settings.burstCount);
}

void ParticleSystem::Stop(bool clear) {
    emitting = false;
    if (clear) {
        live.clear();
    }
    FinishIfDone();
}

void ParticleSystem::Clear() {
    live.clear();
    FinishIfDone();
}

float ParticleSystem::Random01() {
    // xorshift32: deterministic per seed, so effects replay identically in tests.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The top 24 bits fit a float exactly, giving a value from 0 up to but not including 1.
    return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    Vec3 origin = transform().position();
    // At the cap the remaining particles are dropped, not postponed.
    for (int i = 0; i < count && static_cast<int>(live.size()) < settings.maxParticles; ++i) {
        // Direction 90 with spread 30 gives angles from 75 to just under 105 degrees.
        float angle =
            (settings.directionDegrees + (Random01() - 0.5f) * settings.spreadDegrees) * DEG2RAD;
        Particle p;
        p.position = origin.XY();
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * settings.startSpeed;
        // The floor keeps age / lifetime from dividing by zero.
        p.lifetime = std::max(settings.startLifetime, 1e-4f);
        p.size = settings.startSize;
        p.color = settings.startColor;
        live.push_back(p);
    }
}

void ParticleSystem::Update() {
    const TimeState& clock = Engine::Current().Clock();
    Simulate(settings.useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

void ParticleSystem::Simulate(double seconds) {
    float dt = static_cast<float>(seconds);
    for (Particle& p : live) {
        p.age += dt;
        p.velocity += settings.gravity * dt;
        p.position += p.velocity * dt;
        float t = Clamp01(p.age / p.lifetime);
        p.size = settings.startSize * Lerp(1, settings.endSizeMultiplier, t);
        const Color &a = settings.startColor, &b = settings.endColor;
        p.color = {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
    }
    // Removal precedes emission, so expired particles free room under the cap, and new ones are
    // not aged until the next step.
    std::erase_if(live, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting) {
        cycleTime += seconds;
        // Emits only for the part of the step inside the duration: with duration 1, a 0.25 step
        // from 0.9 counts as 0.1 seconds.
        double emitSeconds =
            std::min(seconds, std::max(0.0, settings.duration - (cycleTime - seconds)));
        emitDebt += emitSeconds * settings.rateOverTime;
        int count = static_cast<int>(emitDebt);
        // The fraction carries over: at rate 10, steps of 0.016 add 0.16 each, so the seventh
        // reaches 1.12, emits one particle and keeps 0.12.
        emitDebt -= count;
        Emit(count);
        // Summed frame steps land a hair short of the duration; that counts as reaching it.
        if (cycleTime >= settings.duration - 1e-9) {
            if (settings.loop) {
                cycleTime = std::fmod(cycleTime, std::max(settings.duration, 1e-3f));
                Emit(settings.burstCount);
            } else {
                emitting = false;
            }
        }
    }
    FinishIfDone();
}

void ParticleSystem::FinishIfDone() {
    if (emitting || !live.empty() || !pendingStopAction) {
        return;
    }
    // Cleared before raising, so a handler that calls Stop or Clear does not raise the event
    // again.
    pendingStopAction = false;
    Ref<ParticleSystem> self(this);
    stopped.Raise(*this);
    // A handler may have destroyed this component, after which its members must not be touched.
    if (!self) {
        return;
    }
    if (stopAction == ParticleStopAction::Disable) {
        gameObject().SetActive(false);
    } else if (stopAction == ParticleStopAction::Destroy) {
        GameObject::Destroy(&gameObject());
    }
}

} // namespace engine
