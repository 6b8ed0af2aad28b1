#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Tracked.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

#include <cstdint>
#include <vector>

namespace engine {

class Component;

// Runs timed routines. Routines resume in the Update phase (after component Update), those
// waiting for the end of the frame in the EndOfFrame phase, in the order they were started.
// A routine with an owner stops by itself when the owner is destroyed, deactivated or
// disabled (even if it came back since): it is never resumed again, and its frame is freed
// at the next pass.
class RoutineScheduler : public EngineSystem, public Tracked {
public:
    static constexpr int ORDER = 100;

    RoutineScheduler();
    ~RoutineScheduler() override;
    int Order() const override { return ORDER; }
    void Update() override;
    void EndOfFrame() override;

    // Runs `routine` at once up to its first wait. An owner that is not active and enabled
    // cannot run routines: a warning is logged and the returned handle is not running.
    RoutineHandle Start(Component& owner, Routine routine);
    // A routine with no owner (engine services, loading tasks): it ends only by itself or Stop.
    RoutineHandle StartDetached(Routine routine);
    void StopAll(const Component& owner);
    std::size_t RunningCount() const { return running; }

    // Used by handles and awaitables.
    bool IsRunning(std::uint32_t index, std::uint32_t generation) const;
    void Stop(std::uint32_t index, std::uint32_t generation);
    void Suspend(std::uint32_t index, std::coroutine_handle<> leaf, const WaitRequest& wait);
    void SetLeaf(std::uint32_t index, std::coroutine_handle<> leaf,
                 detail::RoutinePromiseBase* leafPromise);

private:
    struct Slot {
        Routine::Handle root;
        std::coroutine_handle<> leaf;
        Ref<Component> owner;
        bool hasOwner = false;
        std::uint32_t ownerSerial = 0;
        std::uint32_t generation = 1;
        bool inUse = false;
        bool resuming = false;
        bool stopRequested = false;
        WaitRequest wait;
        double waited = 0;
        std::int64_t waitFrame = 0;
        bool waitBeganAtEndOfFrame = false;
    };
    struct Entry {
        std::uint32_t index;
        std::uint32_t generation;
    };

    RoutineHandle Launch(Component* owner, Routine routine);
    bool OwnerValid(const Slot& slot) const;
    bool Due(Slot& slot, bool endOfFrame, std::int64_t frame, double dt, double realDt);
    void Resume(std::uint32_t index);
    void Finish(std::uint32_t index);
    void RunPass(bool endOfFrame);
    void Compact();

    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
    std::vector<Entry> order; // start order; ended entries are dropped after each pass
    std::size_t running = 0;
    int passDepth = 0;
    bool inEndOfFrame = false;
};

// Starts `routine` owned by `owner` on the current engine's scheduler.
RoutineHandle StartRoutine(Component& owner, Routine routine);
// Stops every routine owned by `owner`.
void StopAllRoutines(const Component& owner);

} // namespace engine
