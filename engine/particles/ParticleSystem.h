#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Sprite;

struct ParticleSettings {
    float duration = 1; // seconds of emission per cycle
    bool loop = false;  // emit again after each cycle until stopped
    bool playOnAwake = true;
    int maxParticles = 100;
    int burstCount = 0;      // particles emitted at once when a cycle starts
    float rateOverTime = 10; // particles per second during a cycle
    float startLifetime = 1; // seconds
    float startSpeed = 2;    // units per second
    float startSize = 0.2f;  // units
    float endSizeMultiplier = 1;
    Color startColor;
    Color endColor{1, 1, 1, 0};  // colour over life goes from startColor to this
    float directionDegrees = 90; // centre of the emission cone (90 = up)
    float spreadDegrees = 360;   // full width of the cone
    Vec2 gravity;                // units per second squared
    bool useUnscaledTime = false;
    std::uint32_t seed = 1;
};

// What happens when the system has stopped and its last particle has died.
enum class ParticleStopAction { None, Disable, Destroy, Callback };

struct Particle {
    Vec2 position; // world units
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 0;
    Color color;
};

// A simple emitter simulated in world space in the frame update. Stop ends emission; the
// particles already out live on, and when the last one dies the stop action runs (stopped is
// raised for every action). A non-looping system stops by itself after its duration.
class ParticleSystem : public Component {
public:
    ParticleSettings settings;
    std::shared_ptr<Sprite> sprite; // none: solid squares
    int sortingOrder = 0;
    ParticleStopAction stopAction = ParticleStopAction::None;
    Event<ParticleSystem, ParticleSystem&> stopped;

    void Play();
    void Stop(bool clear = false);
    void Clear();
    bool isPlaying() const { return emitting; }
    // Emitting or with particles still alive.
    bool IsAlive() const { return emitting || !live.empty(); }
    int particleCount() const { return static_cast<int>(live.size()); }
    const std::vector<Particle>& particles() const { return live; }

    // Advances by `seconds` (the frame update does this with the frame's time).
    void Simulate(double seconds);

protected:
    void Awake() override;
    void Update() override;

private:
    void Emit(int count);
    float Random01();
    void FinishIfDone();

    std::vector<Particle> live;
    bool emitting = false;
    bool pendingStopAction = false;
    double cycleTime = 0;
    double emitDebt = 0;
    std::uint32_t rng = 1;
};

} // namespace engine
