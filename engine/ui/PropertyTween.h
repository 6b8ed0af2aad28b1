#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Camera;
class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class SpriteRenderer;

// Tweens of the properties that screens animate: anchored positions, colours, alpha, fill
// amounts and camera sizes. Each targets the component it drives, so KillTweensOf(component)
// and the destruction of its object stop them.
class PropertyTween {
public:
    static Tween AnchoredMove(RectTransform& rect, Vec2 to, double duration);
    static Tween AnchoredMoveY(RectTransform& rect, float to, double duration);
    static Tween SizeDelta(RectTransform& rect, Vec2 to, double duration);

    static Tween Color(SpriteRenderer& renderer, engine::Color to, double duration);
    static Tween Fade(SpriteRenderer& renderer, float toAlpha, double duration);
    static Tween Color(Graphic& graphic, engine::Color to, double duration);
    static Tween Fade(Graphic& graphic, float toAlpha, double duration);
    static Tween Fade(CanvasGroup& group, float toAlpha, double duration);
    static Tween FillAmount(Image& image, float to, double duration);

    static Tween OrthoSize(Camera& camera, float to, double duration);
};

} // namespace engine
