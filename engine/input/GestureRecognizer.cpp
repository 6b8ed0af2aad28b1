/*
 * Drives the state cycle common to all gestures: the host calls Process, which restarts finished
 * gestures, notes whether the fingers changed and passes the touches to the subclass's OnTouches.
 * The subclass reports progress through SetState, which raises the event.
 */
#include "engine/input/GestureRecognizer.h"

#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/input/GestureHost.h"

namespace engine {

GestureRecognizer::~GestureRecognizer() {
    if (host) {
        host->RemoveGesture(*this);
    }
}

void GestureRecognizer::SetState(GestureState state) {
    // Stored before the event is raised so that handlers already read the new state.
    currentState = state;
    stateUpdated.Raise(*this);
}

void GestureRecognizer::Reset() {
    currentState = GestureState::Possible;
    focusDelta = {};
    // With no remembered fingers, the next touch counts as a change and the focus is re-based.
    lastFingers.clear();
    OnReset();
}

Vec2 GestureRecognizer::Centroid(const std::vector<const Touch*>& touches) {
    Vec2 sum;
    for (const Touch* t : touches) {
        sum += t->position;
    }
    return touches.empty() ? sum : sum / static_cast<float>(touches.size());
}

float GestureRecognizer::PointsToPixels(float points) {
    return points * Screen::dpiScale();
}

void GestureRecognizer::Process(const std::vector<Touch>& touches) {
    bool finished = currentState == GestureState::Ended ||
                    currentState == GestureState::Cancelled || currentState == GestureState::Failed;
    if (finished) {
        // A failed gesture waits until every finger is gone; a finished one starts over with
        // the next frame.
        bool anyTouch = !touches.empty();
        if (anyTouch && currentState == GestureState::Failed) {
            return;
        }
        Reset();
        if (anyTouch) {
            return;
        }
    }
    scratch.clear();
    scratchIds.clear();
    for (const Touch& t : touches) {
        // These pointers lead into the caller's vector and are valid only during this call.
        scratch.push_back(&t);
        scratchIds.push_back(t.fingerId);
    }
    bool changed = scratchIds != lastFingers;
    std::swap(lastFingers, scratchIds);
    // A gesture under way is also called with no touches, so it can still finish after its fingers
    // have vanished.
    if (!scratch.empty() || currentState != GestureState::Possible) {
        OnTouches(scratch, changed);
    }
}

bool GestureRecognizer::CollectDown(const std::vector<const Touch*>& touches,
                                    std::vector<const Touch*>& down) {
    bool cancelled = false;
    down.clear();
    for (const Touch* t : touches) {
        // The loop goes on after a cancelled touch, so the down list is complete either way.
        cancelled |= t->phase == TouchPhase::Cancelled;
        if (!IsTouchFinished(t->phase)) {
            down.push_back(t);
        }
    }
    return cancelled;
}

} // namespace engine
