#pragma once

#include "engine/routine/RoutineHandle.h"

#include <functional>

namespace engine {
class Component;
}

namespace kit {

// After `duration` seconds of scaled time, calls `action` (when set). The call belongs to
// `target`: it never happens once the target is destroyed, deactivated or disabled.
engine::RoutineHandle WaitInvoke(engine::Component& target, double duration,
                                 std::function<void()> action);

} // namespace kit
