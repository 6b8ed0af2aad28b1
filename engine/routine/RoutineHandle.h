#pragma once

#include "engine/core/Tracked.h"

#include <cstdint>

namespace engine {

class RoutineScheduler;

// Names a started routine. Copyable; stopping through any copy stops the routine. A handle of
// a routine that ended (or whose scheduler is gone) reads as not running and stops nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;

    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }

private:
    friend class RoutineScheduler;
    RoutineHandle(RoutineScheduler& s, std::uint32_t index, std::uint32_t generation);

    Ref<RoutineScheduler> scheduler;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
};

} // namespace engine
