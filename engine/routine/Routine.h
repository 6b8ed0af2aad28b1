#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class RoutineScheduler;

// What a suspended routine waits for. Awaitables fill one in; the scheduler checks it each pass.
enum class WaitKind : std::uint8_t { None, ScaledSeconds, RealSeconds, Frames, EndOfFrame, Poll };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::int64_t frames = 0;
    // For Poll: resumes once poll(context) is true. The context lives in the awaiting frame.
    bool (*poll)(const void*) = nullptr;
    const void* context = nullptr;
};

namespace detail {

// State every routine frame carries: where it runs, and who awaits it when nested.
struct RoutinePromiseBase {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    std::coroutine_handle<> parent;
    RoutinePromiseBase* parentPromise = nullptr;
    std::exception_ptr error;
};

// Parks the routine of `promise` on `wait`; `self` is the frame that resumes when it is met.
void SuspendRoutine(RoutinePromiseBase& promise, std::coroutine_handle<> self,
                    const WaitRequest& wait);
// Tells the scheduler which frame of a nested chain runs now.
void SetRoutineLeaf(RoutinePromiseBase& promise, std::coroutine_handle<> leaf,
                    RoutinePromiseBase* leafPromise);

} // namespace detail

// A timed routine: a C++20 coroutine run by the RoutineScheduler on behalf of a component.
// Start it with StartRoutine(owner, routine); inside, co_await WaitSeconds, WaitRealSeconds,
// WaitFrames, WaitEndOfFrame, WaitUntil, a Task, or another Routine (which then runs at once
// and resumes this one when it ends). An exception that leaves a nested routine is rethrown in
// the routine awaiting it; one that leaves the outermost routine is logged and ends it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type : detail::RoutinePromiseBase {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    // Awaiting a routine from a routine: the child runs at once on the parent's slot.
    class NestedAwaiter {
    public:
        explicit NestedAwaiter(Handle child) : child(child) {}
        NestedAwaiter(NestedAwaiter&& o) noexcept : child(std::exchange(o.child, nullptr)) {}
        NestedAwaiter(const NestedAwaiter&) = delete;
        ~NestedAwaiter() {
            if (child) {
                child.destroy();
            }
        }
        bool await_ready() const noexcept { return !child; }
        template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
            return Enter(parent, parent.promise());
        }
        void await_resume() const {
            if (child && child.promise().error) {
                std::rethrow_exception(child.promise().error);
            }
        }

    private:
        std::coroutine_handle<> Enter(std::coroutine_handle<> parent,
                                      detail::RoutinePromiseBase& parentPromise);
        Handle child;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    // Hands the frame over (to the scheduler).
    Handle Release() { return std::exchange(handle, nullptr); }
    NestedAwaiter operator co_await() && { return NestedAwaiter(Release()); }

private:
    explicit Routine(Handle h) : handle(h) {}
    void Reset() {
        if (handle) {
            handle.destroy();
            handle = nullptr;
        }
    }
    Handle handle;
};

} // namespace engine
