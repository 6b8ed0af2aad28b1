#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Tracked.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;

// Runs every tween in the Update phase, after routines. Tween states live in a pool and are
// reused, so a frame where no tween starts or ends allocates nothing. A pass over the running
// tweens stops at the one that was last when it began; killed tweens are recycled after the
// pass, so killing a tween (or its sequence) from its own callback is safe.
class TweenManager : public EngineSystem, public Tracked {
public:
    static constexpr int ORDER = 200;

    TweenManager();
    ~TweenManager() override;
    int Order() const override { return ORDER; }
    void Update() override;

    // A new property tween with packed values; the typed builders of Tweens.h wrap this.
    Tween MakeProperty(int components, std::function<void(TweenValue&)> get,
                       std::function<void(const TweenValue&)> set, TweenValue end, double duration);
    Sequence MakeSequence();

    // Kills the running tweens made on `target` (not those inside sequences). Returns how many.
    int KillTweensOf(const void* targetId, bool complete = false);
    int KillAll(bool complete = false);
    // Running top-level tweens (sequences count once).
    int ActiveCount() const;

    // Used by handles.
    TweenCore* Find(std::uint32_t index, std::uint32_t generation);
    TweenCore& CoreAt(std::uint32_t index) { return *cores[index]; }
    void Kill(TweenCore& core, bool complete);
    void AddToSequence(TweenCore& sequence, TweenCore& child, double at, bool join);
    void AddCallback(TweenCore& sequence, double at, std::function<void()> fn);
    std::uint32_t NextSeed() { return ++seedCounter * 2654435761u; }

private:
    TweenCore& Allocate(TweenCore::Kind kind);
    void Advance(TweenCore& core, double dt);
    void Startup(TweenCore& core);
    void Render(TweenCore& core, double position);
    void ApplyFraction(TweenCore& core, int loop, double fraction);
    void RenderProperty(TweenCore& core, double eased, double linear);
    void RenderSequence(TweenCore& seq, double local);
    void RenderChild(TweenCore& seq, TweenCore& child, double local, bool forward);
    void Rewind(TweenCore& seq);
    void ResetFlags(TweenCore& seq);
    bool Alive(const TweenCore& core, std::uint32_t generation) const {
        return core.state == TweenCore::State::Live && core.generation == generation;
    }
    void Fire(const std::function<void()>& fn);
    void MarkKilled(TweenCore& core);
    void Release(TweenCore& core);
    void Compact();

    std::vector<std::unique_ptr<TweenCore>> cores; // stable addresses; reused when freed
    std::vector<std::uint32_t> freeCores;
    std::vector<std::uint32_t> active; // top-level tweens in creation order
    std::vector<std::uint32_t> killed; // waiting to be recycled after the pass
    std::uint32_t seedCounter = 0;
    int passDepth = 0;
};

// The current engine's tween manager.
TweenManager& Tweens();

// Kills the running tweens made on this target; `complete` first finishes them. How many.
int KillTweensOf(const Transform& t, bool complete = false);
int KillTweensOf(const Component& c, bool complete = false);
int KillTweensOf(const GameObject& o, bool complete = false);

} // namespace engine
