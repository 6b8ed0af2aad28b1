/*
 * Runs coroutines that pause on timed waits, keeping each one in a numbered slot. Launch fills a
 * slot and runs the routine to its first wait; awaitables reach Suspend through the promise, and
 * later passes ask Due whether the recorded wait is over before they call Resume. A nested routine
 * shares its root's slot, where leaf is the frame to continue and root the one to destroy. Slots
 * are reused, so handles and order entries carry a generation, which Finish advances to make old
 * ones stale.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {
// Accumulated frame times are sums of doubles; this absorbs their rounding so that sixty steps
// of 1/60 s complete a one-second wait.
constexpr double TIME_EPSILON = 1e-9;
} // namespace

namespace detail {
void SuspendRoutine(RoutinePromiseBase& promise, std::coroutine_handle<> self,
                    const WaitRequest& wait) {
    promise.scheduler->Suspend(promise.slot, self, wait);
}
void SetRoutineLeaf(RoutinePromiseBase& promise, std::coroutine_handle<> leaf,
                    RoutinePromiseBase* leafPromise) {
    promise.scheduler->SetLeaf(promise.slot, leaf, leafPromise);
}
} // namespace detail

// Hands control straight back to the parent when a nested routine ends, so the parent goes on in
// the same pass. A root has no parent: the no-op coroutine returns control to Resume, which then
// finds root.done() true.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle self) noexcept {
    promise_type& p = self.promise();
    if (p.parent) {
        detail::SetRoutineLeaf(p, p.parent, p.parentPromise);
        return p.parent;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::Enter(std::coroutine_handle<> parent,
                                                      detail::RoutinePromiseBase& parentPromise) {
    promise_type& p = child.promise();
    // The scheduler and slot must be set before SetRoutineLeaf, which finds the slot through the
    // child's promise. The child's own waits then land in the parent's slot.
    p.scheduler = parentPromise.scheduler;
    p.slot = parentPromise.slot;
    p.parent = parent;
    p.parentPromise = &parentPromise;
    detail::SetRoutineLeaf(p, child, &p);
    return child;
}

RoutineScheduler::RoutineScheduler() {
    slots.reserve(256);
    order.reserve(256);
    freeSlots.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
    for (std::uint32_t i = 0; i < slots.size(); ++i) {
        if (slots[i].inUse) {
            Finish(i);
        }
    }
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    // Checked before Launch because Launch runs the routine's first stretch at once, before any
    // pass could test the owner.
    if (!owner.isActiveAndEnabled()) {
        Log::Warning("A routine cannot start on '" + owner.gameObject().name() +
                     "': the component is not active and enabled");
        return {};
    }
    return Launch(&owner, std::move(routine));
}

RoutineHandle RoutineScheduler::StartDetached(Routine routine) {
    return Launch(nullptr, std::move(routine));
}

RoutineHandle RoutineScheduler::Launch(Component* owner, Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& s = slots[index];
    s.root = routine.Release();
    s.leaf = s.root;
    s.owner = Ref<Component>(owner);
    s.hasOwner = owner != nullptr;
    s.ownerSerial = owner ? owner->DeactivationSerial() : 0;
    s.inUse = true;
    s.stopRequested = false;
    s.wait = {};
    Routine::promise_type& p = s.root.promise();
    p.scheduler = this;
    p.slot = index;
    // Read before the first run: a routine that ends without waiting is finished inside Resume,
    // which advances the slot's generation. The handle then carries the old number and reports
    // that it is not running.
    std::uint32_t generation = s.generation;
    order.push_back({index, generation});
    ++running;
    Resume(index);
    return RoutineHandle(*this, index, generation);
}

void RoutineScheduler::Suspend(std::uint32_t index, std::coroutine_handle<> leaf,
                               const WaitRequest& wait) {
    Slot& s = slots[index];
    s.leaf = leaf;
    s.wait = wait;
    // Every wait counts from zero, so time by which the previous wait overshot is not carried
    // over.
    s.waited = 0;
    s.waitFrame = Engine::Current().Clock().frameCount;
    s.waitBeganAtEndOfFrame = inEndOfFrame;
}

void RoutineScheduler::SetLeaf(std::uint32_t index, std::coroutine_handle<> leaf,
                               detail::RoutinePromiseBase*) {
    slots[index].leaf = leaf;
}

bool RoutineScheduler::OwnerValid(const Slot& s) const {
    // A routine started without an owner and one whose owner is gone both give a null component;
    // hasOwner tells them apart. The serial catches an owner that was switched off and on again
    // between passes.
    if (!s.hasOwner) {
        return true;
    }
    Component* c = s.owner.Get();
    return c && c->isActiveAndEnabled() && c->DeactivationSerial() == s.ownerSerial;
}

bool RoutineScheduler::IsRunning(std::uint32_t index, std::uint32_t generation) const {
    if (index >= slots.size()) {
        return false;
    }
    const Slot& s = slots[index];
    return s.inUse && s.generation == generation && !s.stopRequested && OwnerValid(s);
}

void RoutineScheduler::Stop(std::uint32_t index, std::uint32_t generation) {
    // A stale handle fails the generation test, so it cannot stop a later routine that reuses its
    // slot.
    if (index >= slots.size() || !slots[index].inUse || slots[index].generation != generation) {
        return;
    }
    Slot& s = slots[index];
    if (s.resuming) {
        // A routine stopping itself: its frame is freed once it suspends.
        s.stopRequested = true;
        return;
    }
    Finish(index);
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Walks by index and reads the size each time, because destroying a frame can start routines
    // and grow the vector.
    for (std::uint32_t i = 0; i < slots.size(); ++i) {
        if (slots[i].inUse && slots[i].hasOwner && slots[i].owner.Get() == &owner) {
            Stop(i, slots[i].generation);
        }
    }
}

void RoutineScheduler::Resume(std::uint32_t index) {
    slots[index].resuming = true;
    std::coroutine_handle<> leaf = slots[index].leaf;
    leaf.resume();
    // The slot vector may have grown while the routine ran: index again.
    Slot& s = slots[index];
    s.resuming = false;
    if (s.root.done()) {
        // The error is logged instead of passed on, so a failing routine does not cut the pass
        // short for those after it.
        if (std::exception_ptr error = s.root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Error(std::string("A routine ended with an error: ") + e.what());
            } catch (...) {
                Log::Error("A routine ended with an unknown error");
            }
        }
        Finish(index);
    } else if (s.stopRequested) {
        Finish(index);
    }
}

void RoutineScheduler::Finish(std::uint32_t index) {
    Slot& s = slots[index];
    Routine::Handle root = s.root;
    s.root = nullptr;
    s.leaf = nullptr;
    s.owner.Reset();
    s.inUse = false;
    s.stopRequested = false;
    // From here on, old handles and the entry in order no longer match. The entry itself stays
    // until Compact, since a pass may be walking the list.
    ++s.generation;
    freeSlots.push_back(index);
    --running;
    // Last: the frame's destructors may start or stop other routines.
    root.destroy();
}

bool RoutineScheduler::Due(Slot& s, bool endOfFrame, std::int64_t frame, double dt, double realDt) {
    if (endOfFrame) {
        // A wait begun during the updates of frame 10 is due at the end of frame 10; one begun in
        // that frame's end pass is due at the end of frame 11.
        return s.wait.kind == WaitKind::EndOfFrame &&
               !(s.waitFrame == frame && s.waitBeganAtEndOfFrame);
    }
    // A component may start a routine before the routine pass of the same frame, and that pass
    // must not count. With WaitFrames(1) begun in frame 10, frame 10 stops here and frame 11
    // lowers the count from 1 to 0, which is due.
    if (s.wait.kind == WaitKind::EndOfFrame || s.waitFrame >= frame) {
        return false;
    }
    switch (s.wait.kind) {
    case WaitKind::ScaledSeconds:
        // Whole frames are added, so a wait can end late but not early beyond the epsilon: 0.1 s
        // at 0.04 s per frame gives 0.04, 0.08, then 0.12 and resumes on the third.
        s.waited += dt;
        return s.waited + TIME_EPSILON >= s.wait.seconds;
    case WaitKind::RealSeconds:
        s.waited += realDt;
        return s.waited + TIME_EPSILON >= s.wait.seconds;
    case WaitKind::Frames:
        return --s.wait.frames <= 0;
    case WaitKind::Poll:
        return s.wait.poll(s.wait.context);
    default:
        return true;
    }
}

void RoutineScheduler::RunPass(bool endOfFrame) {
    const TimeState& clock = Engine::Current().Clock();
    ++passDepth;
    inEndOfFrame = endOfFrame;
    // Routines started during the pass are appended and wait for the next one.
    std::size_t count = order.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry e = order[i];
        Slot& s = slots[e.index];
        // If slot 3 ended at generation 1 and was reused at 2, the entry (3, 1) is skipped and the
        // newer (3, 2) takes its turn by its own start order.
        if (!s.inUse || s.generation != e.generation) {
            continue;
        }
        if (!OwnerValid(s)) {
            Finish(e.index);
            continue;
        }
        if (Due(s, endOfFrame, clock.frameCount, clock.deltaTime, clock.unscaledDeltaTime)) {
            Resume(e.index);
        }
    }
    inEndOfFrame = false;
    // Only the outermost pass compacts; removing entries during an inner one would shift the
    // indices the outer loop is using.
    if (--passDepth == 0) {
        Compact();
    }
}

void RoutineScheduler::Compact() {
    std::erase_if(order, [this](const Entry& e) {
        return !slots[e.index].inUse || slots[e.index].generation != e.generation;
    });
}

void RoutineScheduler::Update() {
    RunPass(false);
}

void RoutineScheduler::EndOfFrame() {
    RunPass(true);
}

RoutineHandle::RoutineHandle(RoutineScheduler& s, std::uint32_t i, std::uint32_t g)
    : scheduler(&s), index(i), generation(g) {}

bool RoutineHandle::IsRunning() const {
    RoutineScheduler* s = scheduler.Get();
    return s && s->IsRunning(index, generation);
}

void RoutineHandle::Stop() {
    if (RoutineScheduler* s = scheduler.Get()) {
        s->Stop(index, generation);
    }
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
    return Engine::Current().System<RoutineScheduler>().Start(owner, std::move(routine));
}

void StopAllRoutines(const Component& owner) {
    if (auto* s = Engine::Current().FindSystem<RoutineScheduler>()) {
        s->StopAll(owner);
    }
}

} // namespace engine
