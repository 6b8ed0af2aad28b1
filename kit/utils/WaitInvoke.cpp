/*
 * Runs an action later as a coroutine started on the target component.
 */
#include "kit/utils/WaitInvoke.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"

namespace kit {
namespace {
// Both parameters are taken by value, so the coroutine owns them after WaitInvoke has returned.
engine::Routine DelayThenCall(double duration, std::function<void()> action) {
    co_await engine::WaitSeconds(duration);
    if (action) {
        action();
    }
}
} // namespace

engine::RoutineHandle WaitInvoke(engine::Component& target, double duration,
                                 std::function<void()> action) {
    return engine::StartRoutine(target, DelayThenCall(duration, std::move(action)));
}

} // namespace kit
