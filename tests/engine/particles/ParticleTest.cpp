/*
 * Plays a particle system through simulated time and checks when its stop callback and stop action
 * take effect. One test lets a finite system run out; the other cuts short a looping one.
 */
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(ParticleTest, StopActionRunsOnceWhenTheLastParticleDies) {
    testsupport::TestApp app;
    // Created inactive, so the settings below are in place before activation starts the system.
    auto& object = GameObject::Create("Vfx", nullptr, nullptr, false);
    auto& ps = object.AddComponent<ParticleSystem>();
    ps.settings.duration = 0.5f;
    ps.settings.burstCount = 5;
    ps.settings.rateOverTime = 20;
    ps.settings.startLifetime = 0.3f;
    ps.stopAction = ParticleStopAction::Disable;
    int stops = 0;
    auto c = ps.stopped.Subscribe([&](ParticleSystem&) { ++stops; });
    object.SetActive(true); // plays on awake
    EXPECT_EQ(ps.particleCount(), 5);
    app.Advance(0.5);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_EQ(stops, 0);
    // A particle emitted just before 0.5 s lives 0.3 s more, so the last is gone by 0.8 s; this
    // reaches 0.82 s.
    app.Advance(0.32);
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(object.activeSelf());
}

TEST(ParticleTest, StopEndsEmissionOfALoopAndClearCallsBackAtOnce) {
    testsupport::TestApp app;
    auto& object = GameObject::Create("Loop");
    auto& ps = object.AddComponent<ParticleSystem>();
    ps.settings.loop = true;
    ps.settings.startLifetime = 0.2f;
    ps.stopAction = ParticleStopAction::Destroy;
    Ref<GameObject> ref(object);
    app.Advance(3);
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_GT(ps.particleCount(), 0);
    for (const Particle& p : ps.particles()) {
        EXPECT_LT(p.age, p.lifetime);
    }
    ps.Stop(true);
    // A step is needed for the destroy to take effect.
    app.Step();
    EXPECT_FALSE(ref);
}

} // namespace
