/*
 * Postpones an action by frames rather than seconds, as a coroutine started on the target
 * component.
 */
#include "kit/utils/WaitNextFrame.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"

namespace kit {
namespace {
// The action is held by value because the caller's copy may be gone when it runs.
engine::Routine EndOfFrameThenCall(std::function<void()> action, int frame) {
    co_await engine::WaitEndOfFrame();
    co_await engine::WaitFrames(frame);
    if (action) {
        action();
    }
}
} // namespace

engine::RoutineHandle WaitNextFrame(engine::Component& target, std::function<void()> action,
                                    int frame) {
    return engine::StartRoutine(target, EndOfFrameThenCall(std::move(action), frame));
}

} // namespace kit
