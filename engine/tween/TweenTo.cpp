/*
 * Builds a delayed call as a one-component tween whose getter and setter do nothing, leaving only
 * the completion callback.
 */
#include "engine/tween/TweenTo.h"

namespace engine {

Tween DelayedCall(double seconds, std::function<void()> fn) {
    Tween t = Tweens().MakeProperty(
        1, [](TweenValue&) {}, [](const TweenValue&) {}, {}, seconds);
    t.SetEase(Ease::Linear).OnComplete(std::move(fn));
    return t;
}

} // namespace engine
