/*
 * Turns queued backend events into one consistent list of touches per frame. Feeding only records;
 * PreUpdate drops finished touches, resets the rest to stationary, applies the queue and then
 * advances the wheel pinch, which plays two artificial fingers through the same Apply path. Events
 * that would hide a phase from readers are held over to the next frame.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Touch* FindTouch(std::vector<Touch>& touches, int fingerId) {
    for (auto& t : touches) {
        if (t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

double Now() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->Clock().unscaledTime : 0;
}

} // namespace

Input& Input::Current() {
    return Engine::Current().System<Input>();
}

void Input::FeedTouch(int fingerId, Vec2 position, TouchPhase phase) {
    queue.push_back({fingerId, position, phase});
}

void Input::FeedWheelPinch(Vec2 focus, float factor) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // factors.
    if (!(factor > 0) || !std::isfinite(factor)) {
        return;
    }
    wheelFocus = focus;
    // Several notches before a frame multiply together: 1.5 and 2 become 3.
    wheelFactor *= factor;
    wheelFed = true;
}

void Input::FeedWheelScroll(Vec2 position, float notches) {
    if (!std::isfinite(notches)) {
        return;
    }
    scrollPosition = position;
    pendingScroll += notches;
}

void Input::CancelAll() {
    for (const auto& t : touches) {
        if (!IsTouchFinished(t.phase)) {
            // Queued rather than applied at once, so readers see the Cancelled phase for a frame
            // after the next PreUpdate.
            queue.push_back({t.fingerId, t.position, TouchPhase::Cancelled});
        }
    }
    // Events for fingers that have not been seen yet are dropped with the fingers.
    std::erase_if(queue, [this](const Pending& p) {
        return p.phase != TouchPhase::Cancelled && !FindTouch(touches, p.fingerId);
    });
}

void Input::PreUpdate() {
    std::erase_if(touches, [](const Touch& t) { return IsTouchFinished(t.phase); });
    for (auto& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    swapQueue.clear();
    // Apply pushes deferred events into queue, so the loop needs a separate list; what it pushes
    // waits for the next frame.
    std::swap(queue, swapQueue);
    deferredFingers.clear();
    for (const auto& event : swapQueue) {
        Apply(event);
    }
    AdvanceWheelPinch(Now());
    scrollDelta = pendingScroll;
    pendingScroll = 0;
}

void Input::Apply(const Pending& event) {
    // Once one event of a finger waits for the next frame, the later ones wait behind it.
    if (std::find(deferredFingers.begin(), deferredFingers.end(), event.fingerId) !=
        deferredFingers.end()) {
        queue.push_back(event);
        return;
    }
    Touch* t = FindTouch(touches, event.fingerId);
    bool ending = IsTouchFinished(event.phase);
    // A finger that goes down and up between two frames shows Began in the first and Ended in the
    // second; without the wait, Began would be overwritten unseen. A new press after an end waits
    // likewise.
    if (t && ((t->phase == TouchPhase::Began && ending) || IsTouchFinished(t->phase))) {
        deferredFingers.push_back(event.fingerId);
        queue.push_back(event);
        return;
    }
    if (!t) {
        if (event.phase != TouchPhase::Began) {
            return; // a finger the backend never reported going down
        }
        Touch fresh;
        fresh.fingerId = event.fingerId;
        fresh.position = fresh.startPosition = event.position;
        fresh.phase = TouchPhase::Began;
        fresh.startTime = Now();
        touches.push_back(fresh);
        return;
    }
    // Adds up over the frame: moves of 3 and 4 pixels give a delta of 7.
    t->deltaPosition += event.position - t->position;
    t->position = event.position;
    if (ending) {
        t->phase = event.phase;
    } else if (t->phase != TouchPhase::Began && t->deltaPosition != Vec2{}) {
        t->phase = TouchPhase::Moved;
    }
}

void Input::AdvanceWheelPinch(double now) {
    Vec2 half{wheelSpan / 2, 0};
    if (wheelFed) {
        wheelLastTime = now;
        wheelFed = false;
        if (!wheelActive) {
            // The fingers go down this frame; the fed factor moves them in the next one.
            wheelActive = true;
            wheelSpan = WHEEL_PINCH_START_SPAN;
            half = {wheelSpan / 2, 0};
            Apply({WHEEL_FINGER_A, wheelFocus - half, TouchPhase::Began});
            Apply({WHEEL_FINGER_B, wheelFocus + half, TouchPhase::Began});
            // The factor is left pending and marked as fed, so the next frame spreads the fingers:
            // a factor of 1.2 takes a span of 100 to 120. A factor of exactly 1 leaves nothing to
            // do.
            wheelFed = wheelFactor != 1;
            return;
        }
        wheelSpan *= wheelFactor;
        wheelFactor = 1;
        half = {wheelSpan / 2, 0};
        Apply({WHEEL_FINGER_A, wheelFocus - half, TouchPhase::Moved});
        Apply({WHEEL_FINGER_B, wheelFocus + half, TouchPhase::Moved});
        return;
    }
    // The wheel has no release event, so a pause since the last fed frame lifts both fingers where
    // they stand.
    if (wheelActive && now - wheelLastTime >= WHEEL_PINCH_IDLE_SECONDS) {
        wheelActive = false;
        Apply({WHEEL_FINGER_A, wheelFocus - half, TouchPhase::Ended});
        Apply({WHEEL_FINGER_B, wheelFocus + half, TouchPhase::Ended});
    }
}

} // namespace engine
