#pragma once

#include "engine/routine/RoutineHandle.h"

#include <functional>

namespace engine {
class Component;
}

namespace kit {

// Waits for the end of the current frame, then for `frame` more frames, then calls `action`
// (when set); with frame 0 the call comes at the end of the current frame. It belongs to
// `target` like WaitInvoke.
engine::RoutineHandle WaitNextFrame(engine::Component& target, std::function<void()> action,
                                    int frame = 0);

} // namespace kit
