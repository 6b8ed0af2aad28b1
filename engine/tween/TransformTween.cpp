/*
 * Builds tweens that change a Transform's position, rotation or scale. The public methods choose
 * the space and the settings, and Make hands the manager a getter, a setter, an end value and the
 * number of components in use. Shakes and jumps begin as plain property tweens; their helper then
 * switches the shape on the tween's core and fills in its settings. The lambdas hold a raw
 * Transform pointer, so the transform must outlive any call made to them.
 */
#include "engine/tween/TransformTween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

using V3 = TweenTraits<Vec3>;

// The getter and setter must agree on the property, the space (local or world) and the component
// count; otherwise the tween would write values that do not match what it read.
Tween Make(Transform& t, int components, std::function<void(TweenValue&)> get,
           std::function<void(const TweenValue&)> set, TweenValue end, double duration) {
    Tween tw = Tweens().MakeProperty(components, std::move(get), std::move(set), end, duration);
    tw.SetTarget(t);
    return tw;
}

Tween Position(Transform& t, Vec3 to, double duration, bool local) {
    Transform* p = &t;
    if (local) {
        return Make(
            t, 3, [p](TweenValue& v) { v = V3::Pack(p->localPosition()); },
            [p](const TweenValue& v) { p->SetLocalPosition(V3::Unpack(v)); }, V3::Pack(to),
            duration);
    }
    return Make(
        t, 3, [p](TweenValue& v) { v = V3::Pack(p->position()); },
        [p](const TweenValue& v) { p->SetPosition(V3::Unpack(v)); }, V3::Pack(to), duration);
}

// One axis of the position; the other axes follow the transform as it is when each frame is set.
Tween Axis(Transform& t, int axis, float to, double duration, bool local) {
    Transform* p = &t;
    return Make(
        t, 1,
        [p, axis, local](TweenValue& v) {
            Vec3 pos = local ? p->localPosition() : p->position();
            // Axis 0 is x and any other value is y. Just v[0] is used, matching the component
            // count of 1.
            v[0] = axis == 0 ? pos.x : pos.y;
        },
        [p, axis, local](const TweenValue& v) {
            // The position is read again at each write, so a MoveX and a MoveY on one transform
            // can overlap without undoing each other.
            Vec3 pos = local ? p->localPosition() : p->position();
            (axis == 0 ? pos.x : pos.y) = v[0];
            local ? p->SetLocalPosition(pos) : p->SetPosition(pos);
        },
        {to, 0, 0, 0}, duration);
}

Tween Rotation(Transform& t, float to, double duration, RotateMode mode, bool local) {
    Transform* p = &t;
    Tween tw = Make(
        t, 1, [p, local](TweenValue& v) { v[0] = local ? p->localRotation() : p->rotation(); },
        [p, local](const TweenValue& v) {
            local ? p->SetLocalRotation(v[0]) : p->SetRotation(v[0]);
        },
        {to, 0, 0, 0}, duration);
    // MakeProperty takes no rotation settings, so they are put on the core afterwards, provided
    // the handle has one.
    if (TweenCore* c = tw.Core()) {
        c->isRotation = true;
        c->rotateMode = mode;
    }
    return tw;
}

// Shakes either the local scale or the local position, never the world position, so a moving
// parent still carries the shaken object along. The end value is left at its default, and the
// settings that describe the motion go onto the core below.
Tween Shake(Transform& t, double duration, Vec3 strength, int vibrato, float randomness,
            bool snapping, bool fadeOut, bool scale) {
    Transform* p = &t;
    Tween tw =
        scale ? Make(
                    t, 3, [p](TweenValue& v) { v = V3::Pack(p->localScale()); },
                    [p](const TweenValue& v) { p->SetLocalScale(V3::Unpack(v)); }, {}, duration)
              : Make(
                    t, 3, [p](TweenValue& v) { v = V3::Pack(p->localPosition()); },
                    [p](const TweenValue& v) { p->SetLocalPosition(V3::Unpack(v)); }, {}, duration);
    tw.SetEase(Ease::Linear).SetSnapping(snapping);
    if (TweenCore* c = tw.Core()) {
        c->shape = TweenCore::Shape::Shake;
        c->strength = V3::Pack(strength);
        // Zero or a negative count becomes 1.
        c->vibrato = std::max(1, vibrato);
        c->randomness = randomness;
        c->fadeOut = fadeOut;
        // A new seed is requested for each shake instead of sharing one between tweens.
        c->seed = Tweens().NextSeed();
    }
    return tw;
}

Tween JumpTo(Transform& t, Vec3 to, float power, int count, double duration, bool snapping,
             bool local) {
    // Starts as a straight move to the same end and then has its shape switched, so the choice of
    // local or world space works as it does for Move and LocalMove.
    Tween tw = Position(t, to, duration, local);
    tw.SetSnapping(snapping);
    if (TweenCore* c = tw.Core()) {
        c->shape = TweenCore::Shape::Jump;
        c->jumpPower = power;
        // A jump tween has at least one jump, whatever count the caller gives.
        c->jumpCount = std::max(1, count);
    }
    return tw;
}

} // namespace

Tween TransformTween::Move(Transform& t, Vec3 to, double duration, bool snapping) {
    return Position(t, to, duration, false).SetSnapping(snapping);
}
Tween TransformTween::MoveX(Transform& t, float to, double duration) {
    return Axis(t, 0, to, duration, false);
}
Tween TransformTween::MoveY(Transform& t, float to, double duration) {
    return Axis(t, 1, to, duration, false);
}
Tween TransformTween::LocalMove(Transform& t, Vec3 to, double duration, bool snapping) {
    return Position(t, to, duration, true).SetSnapping(snapping);
}
Tween TransformTween::LocalMoveX(Transform& t, float to, double duration) {
    return Axis(t, 0, to, duration, true);
}
Tween TransformTween::LocalMoveY(Transform& t, float to, double duration) {
    return Axis(t, 1, to, duration, true);
}

Tween TransformTween::Scale(Transform& t, Vec3 to, double duration) {
    Transform* p = &t;
    return Make(
        t, 3, [p](TweenValue& v) { v = V3::Pack(p->localScale()); },
        [p](const TweenValue& v) { p->SetLocalScale(V3::Unpack(v)); }, V3::Pack(to), duration);
}
// Sets z as well: 2 becomes (2, 2, 2).
Tween TransformTween::Scale(Transform& t, float to, double duration) {
    return Scale(t, Vec3{to, to, to}, duration);
}

Tween TransformTween::Rotate(Transform& t, float toDegrees, double duration, RotateMode mode) {
    return Rotation(t, toDegrees, duration, mode, false);
}
Tween TransformTween::LocalRotate(Transform& t, float toDegrees, double duration, RotateMode mode) {
    return Rotation(t, toDegrees, duration, mode, true);
}

Tween TransformTween::ShakePosition(Transform& t, double duration, Vec3 strength, int vibrato,
                                    float randomness, bool snapping, bool fadeOut) {
    return Shake(t, duration, strength, vibrato, randomness, snapping, fadeOut, false);
}
// One strength serves all three axes, z included; use the Vec3 form with z at 0 to give no
// strength to depth.
Tween TransformTween::ShakePosition(Transform& t, double duration, float strength, int vibrato,
                                    float randomness, bool snapping, bool fadeOut) {
    return Shake(t, duration, {strength, strength, strength}, vibrato, randomness, snapping,
                 fadeOut, false);
}
// There is no snapping choice for scale, so false is passed on; the final true makes Shake work on
// the scale instead of the position.
Tween TransformTween::ShakeScale(Transform& t, double duration, Vec3 strength, int vibrato,
                                 float randomness, bool fadeOut) {
    return Shake(t, duration, strength, vibrato, randomness, false, fadeOut, true);
}
Tween TransformTween::ShakeScale(Transform& t, double duration, float strength, int vibrato,
                                 float randomness, bool fadeOut) {
    return Shake(t, duration, {strength, strength, strength}, vibrato, randomness, false, fadeOut,
                 true);
}

// The final false selects world space for both the start and the end of the jump; LocalJump passes
// true, so its target is relative to the parent.
Tween TransformTween::Jump(Transform& t, Vec3 to, float power, int count, double duration,
                           bool snapping) {
    return JumpTo(t, to, power, count, duration, snapping, false);
}
Tween TransformTween::LocalJump(Transform& t, Vec3 to, float power, int count, double duration,
                                bool snapping) {
    return JumpTo(t, to, power, count, duration, snapping, true);
}

} // namespace engine
