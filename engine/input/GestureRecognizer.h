#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/input/Touch.h"

#include <vector>

namespace engine {

class GestureHost;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Recognises one gesture from the frame's touches. The host feeds it once per frame; every state
// change (and every Changed update) raises stateUpdated. Began and Changed count as executing.
// After Ended, Cancelled or Failed the recogniser returns to Possible once no finger it tracked
// is down. Distances are in screen pixels; thresholds are in points (pixels / dpi scale).
class GestureRecognizer : public Tracked {
public:
    // How far a touch may move and still be a tap; the pan begins at this same distance, so a
    // touch is a tap or a pan, never both.
    static constexpr float MOVE_THRESHOLD_POINTS = 10;

    ~GestureRecognizer() override;

    GestureState state() const { return currentState; }
    bool IsExecuting() const {
        return currentState == GestureState::Began || currentState == GestureState::Changed;
    }
    int minimumTouches = 1;
    int maximumTouches = 1;

    Vec2 focus() const { return focusPoint; }
    float focusX() const { return focusPoint.x; }
    float focusY() const { return focusPoint.y; }
    // Focus movement since the previous update.
    Vec2 delta() const { return focusDelta; }
    float deltaX() const { return focusDelta.x; }
    float deltaY() const { return focusDelta.y; }

    Event<GestureRecognizer, GestureRecognizer&> stateUpdated;

    // Called by the host each frame with the frame's touches.
    void Process(const std::vector<Touch>& touches);
    // Back to Possible without raising anything (the host does this when it drops it).
    void Reset();

protected:
    // One frame with the touches this recogniser considers; `changed` is true when the set of
    // fingers differs from last frame's (the focus must then be re-based, not moved).
    virtual void OnTouches(const std::vector<const Touch*>& touches, bool changed) = 0;
    virtual void OnReset() {}
    void SetState(GestureState state);
    void SetFocus(Vec2 newFocus) { focusPoint = newFocus; }
    void SetDelta(Vec2 newDelta) { focusDelta = newDelta; }
    static Vec2 Centroid(const std::vector<const Touch*>& touches);
    // Fills `down` with the touches still on the screen; true when the system cancelled any.
    static bool CollectDown(const std::vector<const Touch*>& touches,
                            std::vector<const Touch*>& down);
    static float PointsToPixels(float points);

private:
    friend class GestureHost;
    GestureState currentState = GestureState::Possible;
    Vec2 focusPoint;
    Vec2 focusDelta;
    std::vector<int> lastFingers;
    std::vector<const Touch*> scratch;
    std::vector<int> scratchIds;
    GestureHost* host = nullptr;
};

} // namespace engine
