#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Tweens of a Transform. Each targets the transform, so KillTweensOf(transform) and the
// destruction of its object stop them.
class TransformTween {
public:
    static Tween Move(Transform& t, Vec3 to, double duration, bool snapping = false);
    static Tween MoveX(Transform& t, float to, double duration);
    static Tween MoveY(Transform& t, float to, double duration);
    static Tween LocalMove(Transform& t, Vec3 to, double duration, bool snapping = false);
    static Tween LocalMoveX(Transform& t, float to, double duration);
    static Tween LocalMoveY(Transform& t, float to, double duration);
    static Tween Scale(Transform& t, Vec3 to, double duration);
    static Tween Scale(Transform& t, float to, double duration);
    // World rotation about z, in degrees.
    static Tween Rotate(Transform& t, float toDegrees, double duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Transform& t, float toDegrees, double duration,
                             RotateMode mode = RotateMode::Shortest);
    // Shakes the local position around where it is when the shake starts, `vibrato` moves per
    // second, each turned up to `randomness` degrees off the reverse of the previous one, and
    // ends exactly where it started. With fadeOut the moves shrink to nothing.
    static Tween ShakePosition(Transform& t, double duration, Vec3 strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(Transform& t, double duration, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakeScale(Transform& t, double duration, Vec3 strength, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    static Tween ShakeScale(Transform& t, double duration, float strength = 1, int vibrato = 10,
                            float randomness = 90, bool fadeOut = true);
    // Moves in world space to `to` in `count` hops of height `power` (y), landing exactly there.
    static Tween Jump(Transform& t, Vec3 to, float power, int count, double duration,
                      bool snapping = false);
    static Tween LocalJump(Transform& t, Vec3 to, float power, int count, double duration,
                           bool snapping = false);
};

} // namespace engine
