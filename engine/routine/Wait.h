#pragma once

#include "engine/routine/Routine.h"

#include <cstdint>
#include <utility>

namespace engine {

// Awaitables for routines. A wait that begins in a frame is first checked in the next frame's
// routine pass, so `co_await WaitFrames(1)` resumes one frame later and a wait of s seconds
// counts only frames that start after it began.

// Waits `seconds` of scaled time (stands still at time scale 0).
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendRoutine(h.promise(), h, {WaitKind::ScaledSeconds, seconds});
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of real (unscaled) time, which runs on at time scale 0.
struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendRoutine(h.promise(), h, {WaitKind::RealSeconds, seconds});
    }
    void await_resume() const noexcept {}
};

// Waits `frames` frames; 0 or less goes on at once.
struct WaitFrames {
    std::int64_t frames;
    explicit WaitFrames(std::int64_t n = 1) : frames(n) {}
    bool await_ready() const noexcept { return frames <= 0; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendRoutine(h.promise(), h, {WaitKind::Frames, 0, frames});
    }
    void await_resume() const noexcept {}
};

// Waits for the end of the current frame (after every update, before destroys are flushed).
// Awaited during the end-of-frame pass itself, it waits for the end of the next frame.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        detail::SuspendRoutine(h.promise(), h, {WaitKind::EndOfFrame});
    }
    void await_resume() const noexcept {}
};

// Waits until pred() is true: checked at once, then once per frame in the routine pass.
template <class Pred> class WaitUntil {
public:
    explicit WaitUntil(Pred p) : pred(std::move(p)) {}
    bool await_ready() { return static_cast<bool>(pred()); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        WaitRequest request{WaitKind::Poll};
        request.poll = &Check;
        request.context = this;
        detail::SuspendRoutine(h.promise(), h, request);
    }
    void await_resume() const noexcept {}

private:
    static bool Check(const void* self) {
        return static_cast<bool>(
            const_cast<WaitUntil*>(static_cast<const WaitUntil*>(self))->pred());
    }
    Pred pred;
};
template <class Pred> WaitUntil(Pred) -> WaitUntil<Pred>;

// Waits while pred() is true.
template <class Pred> auto WaitWhile(Pred p) {
    return WaitUntil([p = std::move(p)]() mutable { return !p(); });
}

} // namespace engine
