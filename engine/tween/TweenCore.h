#pragma once

#include "engine/core/Tracked.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

enum class LoopType { Restart, Yoyo };
// How a rotation tween reaches its end angle: the shortest way, or through every degree of the
// difference (so -3600 turns ten times).
enum class RotateMode { Shortest, EveryDegree };

// The state of one tween or sequence, kept in the TweenManager's pool and reused after it is
// killed; game code holds Tween handles instead. Internal to the tween facility.
struct TweenCore {
    enum class State : std::uint8_t { Free, Live, Killed };
    enum class Kind : std::uint8_t { Property, Sequence, Callback };
    enum class Shape : std::uint8_t { Lerp, Shake, Jump };

    std::uint32_t index = 0;
    std::uint32_t generation = 1;
    State state = State::Free;
    Kind kind = Kind::Property;
    Shape shape = Shape::Lerp;

    bool inSequence = false;
    bool started = false;
    bool completed = false;
    bool fired = false;
    bool paused = false;
    bool unscaled = false;
    bool snapping = false;
    bool relative = false;
    bool hasTarget = false;
    bool silentKill = false;
    std::int64_t createdFrame = 0;

    const void* targetId = nullptr;
    std::shared_ptr<Lifetime> targetLife;

    double duration = 0;
    double delay = 0;
    double delayElapsed = 0;
    double position = 0; // time into the tween after its delay, all loops included
    int loops = 1;       // -1: for ever
    int currentLoop = 0;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    double overshoot = DEFAULT_BACK_OVERSHOOT;

    // Property tweens.
    int components = 1;
    TweenValue start{};
    TweenValue end{};
    std::function<void(TweenValue&)> get;
    std::function<void(const TweenValue&)> set;
    bool isRotation = false;
    RotateMode rotateMode = RotateMode::Shortest;
    float rotationGoal = 0; // the angle asked for; the shortest way may end at it plus 360
    // Shake and jump.
    TweenValue strength{};
    int vibrato = 10;
    float randomness = 90;
    bool fadeOut = true;
    std::uint32_t seed = 0;
    float jumpPower = 0;
    int jumpCount = 1;

    // Sequences: children by pool index, sorted by start when the sequence starts.
    std::vector<std::uint32_t> children;
    double startInParent = 0;
    double lastAppendStart = 0;
    double lastLocal = 0;

    std::function<void()> onStart, onUpdate, onComplete, onKill, onStepComplete;

    double Span() const { return delay + duration * (loops < 0 ? 1 : loops); }
    bool TargetDead() const { return hasTarget && !(targetLife && targetLife->alive); }
};

} // namespace engine
