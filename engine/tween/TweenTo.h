#pragma once

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenValue.h"

#include <utility>

namespace engine {

// The generic building block for property tweens: drives the value read by `get` and written
// by `set` (float, Vec2, Vec3 or Color) to `end` over `duration` seconds. Helpers for anchored
// positions, colours, alpha, fill amounts or camera sizes are one line on top of it, e.g.
//   TweenTo<float>([cam] { return cam->orthographicSize(); },
//                  [cam](float v) { cam->SetOrthographicSize(v); }, 5.0f, 0.3).SetTarget(*cam);
// Small lambdas (capturing a pointer or two) are stored without allocating.
template <class T, class Getter, class Setter>
Tween TweenTo(Getter get, Setter set, T end, double duration) {
    using Traits = TweenTraits<T>;
    return Tweens().MakeProperty(
        Traits::COMPONENTS, [get](TweenValue& out) mutable { out = Traits::Pack(get()); },
        [set](const TweenValue& v) mutable { set(Traits::Unpack(v)); }, Traits::Pack(end),
        duration);
}

// A float driven from `from` to `to`, handed to `set` each frame (counters, fills, anything).
template <class Setter> Tween TweenValueTo(float from, float to, double duration, Setter set) {
    return Tweens().MakeProperty(
        1,
        [from](TweenValue& out) {
            out = {from, 0, 0, 0};
        },
        [set](const TweenValue& v) mutable { set(v[0]); }, {to, 0, 0, 0}, duration);
}

// A pause of `seconds` that only calls back (a delayed call that dies with its target).
Tween DelayedCall(double seconds, std::function<void()> fn);

} // namespace engine
