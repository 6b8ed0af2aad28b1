#pragma once

#include "engine/routine/Routine.h"

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace engine {

namespace detail {
template <class T> struct TaskState {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};
template <> struct TaskState<void> {
    bool done = false;
    std::exception_ptr error;
};
} // namespace detail

// The result of an asynchronous operation that completes on the main thread: a value (or, for
// Task<void>, just completion) or an error. A routine awaits it with `co_await task`, which
// returns the value or rethrows the error; code outside routines polls IsDone().
template <class T> class Task {
public:
    Task() = default;

    bool Valid() const { return static_cast<bool>(state); }
    bool IsDone() const { return state && state->done; }
    bool IsFaulted() const { return IsDone() && state->error; }
    std::exception_ptr Error() const { return state ? state->error : nullptr; }
    // The value; rethrows the error of a faulted task. Only after IsDone().
    decltype(auto) Get() const {
        if (state->error) {
            std::rethrow_exception(state->error);
        }
        if constexpr (!std::is_void_v<T>) {
            return (*state->value);
        }
    }

    bool await_ready() const noexcept { return !state || state->done; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        WaitRequest request{WaitKind::Poll};
        request.poll = &Check;
        request.context = state.get();
        detail::SuspendRoutine(h.promise(), h, request);
    }
    decltype(auto) await_resume() const { return Get(); }

private:
    template <class> friend class TaskSource;
    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state(std::move(s)) {}
    static bool Check(const void* s) { return static_cast<const detail::TaskState<T>*>(s)->done; }
    std::shared_ptr<detail::TaskState<T>> state;
};

// The producing side of a Task: completes it once, with a value or an error.
template <class T> class TaskSource {
public:
    TaskSource() : state(std::make_shared<detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state); }
    bool IsDone() const { return state->done; }
    template <class U = T>
    requires(!std::is_void_v<U>) void SetResult(U value) {
        if (!state->done) {
            state->value.emplace(std::move(value));
            state->done = true;
        }
    }
    template <class U = T>
    requires std::is_void_v<U>
    void SetResult() { state->done = true; }
    void SetError(std::exception_ptr error) {
        if (!state->done) {
            state->error = std::move(error);
            state->done = true;
        }
    }

private:
    std::shared_ptr<detail::TaskState<T>> state;
};

} // namespace engine
