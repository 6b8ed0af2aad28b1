#pragma once

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/input/Touch.h"

#include <vector>

namespace engine {

// The touch feed. The backend calls the Feed methods whenever its events arrive (between
// frames); at the start of each frame (PreUpdate) the queued events become the frame's touches,
// which the gesture recognisers and the UI event system then read.
//
// Backend conventions:
// - Positions are drawable pixels with the origin at the bottom-left and y up.
// - The mouse is the finger MOUSE_FINGER_ID: button down = Began, motion while held = Moved,
//   button up = Ended.
// - A touch that begins and ends before a frame reads them is seen as Began in that frame and
//   Ended in the next one, so every recogniser sees the press.
// - A pinch with no second finger (mouse wheel, trackpad pinch) is fed with FeedWheelPinch. The
//   input turns it into two synthetic fingers WHEEL_FINGER_A / WHEEL_FINGER_B placed either side
//   of the focus, whose distance is multiplied by each fed factor; they end on their own once no
//   wheel pinch came for WHEEL_PINCH_IDLE_SECONDS. The pinch recogniser thus has one path.
class Input : public EngineSystem {
public:
    static constexpr int MOUSE_FINGER_ID = 0;
    static constexpr int WHEEL_FINGER_A = 1000001;
    static constexpr int WHEEL_FINGER_B = 1000002;
    static constexpr float WHEEL_PINCH_START_SPAN = 200; // pixels between the synthetic fingers
    static constexpr double WHEEL_PINCH_IDLE_SECONDS = 0.15;

    // The current engine's input.
    static Input& Current();

    int Order() const override { return -300; }
    void PreUpdate() override;

    // Backend feed.
    void FeedTouch(int fingerId, Vec2 position, TouchPhase phase);
    // factor > 1 spreads the fingers (zoom in), < 1 closes them.
    void FeedWheelPinch(Vec2 focus, float factor);
    // Wheel notches over a screen point (positive: away from the user), for scrolling lists.
    // They add up until the next frame, which reads them as ScrollDelta at ScrollPosition.
    void FeedWheelScroll(Vec2 position, float notches);
    // Ends every finger (focus lost, app paused): each is seen as Cancelled next frame.
    void CancelAll();

    // This frame's touches, in the order they went down.
    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int index) const { return touches[static_cast<std::size_t>(index)]; }
    const std::vector<Touch>& Touches() const { return touches; }
    float ScrollDelta() const { return scrollDelta; }
    Vec2 ScrollPosition() const { return scrollPosition; }
    // Whether the backend asked to draw touch markers (a debugging aid the host can switch off).
    bool showTouches = false;

private:
    struct Pending {
        int fingerId;
        Vec2 position;
        TouchPhase phase;
    };
    void Apply(const Pending& event);
    void AdvanceWheelPinch(double now);

    std::vector<Pending> queue;
    std::vector<Pending> swapQueue;
    std::vector<int> deferredFingers;
    std::vector<Touch> touches;
    bool wheelActive = false;
    bool wheelFed = false;
    Vec2 wheelFocus;
    float wheelSpan = WHEEL_PINCH_START_SPAN;
    float wheelFactor = 1;
    double wheelLastTime = 0;
    float pendingScroll = 0;
    float scrollDelta = 0;
    Vec2 scrollPosition;
};

} // namespace engine
