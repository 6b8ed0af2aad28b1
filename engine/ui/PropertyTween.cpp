/*
 * Builds tweens that read and write one field of a UI or rendering component. Each method takes a
 * plain pointer to the component, gives TweenTo a getter and a setter over it, and names the same
 * component as the tween's target. The lambdas don't own the component, so that target is what
 * lets the tween be stopped before the pointer goes stale. Apart from the fill amount, values are
 * stored exactly as the tween delivers them.
 */
#include "engine/ui/PropertyTween.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/space/Camera.h"
#include "engine/tween/TweenTo.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

Tween PropertyTween::AnchoredMove(RectTransform& rect, Vec2 to, double duration) {
    RectTransform* r = &rect;
    return TweenTo<Vec2>([r] { return r->anchoredPosition; },
                         [r](Vec2 v) { r->anchoredPosition = v; }, to, duration)
        .SetTarget(rect);
}

// Writes only y, so x is free for something else to drive, which AnchoredMove doesn't allow.
Tween PropertyTween::AnchoredMoveY(RectTransform& rect, float to, double duration) {
    RectTransform* r = &rect;
    return TweenTo<float>([r] { return r->anchoredPosition.y; },
                          [r](float v) { r->anchoredPosition.y = v; }, to, duration)
        .SetTarget(rect);
}

// This is the size itself only where the anchors coincide; between spread anchors it is the
// difference from the anchor area.
Tween PropertyTween::SizeDelta(RectTransform& rect, Vec2 to, double duration) {
    RectTransform* r = &rect;
    return TweenTo<Vec2>([r] { return r->sizeDelta; }, [r](Vec2 v) { r->sizeDelta = v; }, to,
                         duration)
        .SetTarget(rect);
}

// The type is written engine::Color because inside this class plain Color names the method.
Tween PropertyTween::Color(SpriteRenderer& renderer, engine::Color to, double duration) {
    SpriteRenderer* s = &renderer;
    return TweenTo<engine::Color>([s] { return s->color; }, [s](engine::Color c) { s->color = c; },
                                  to, duration)
        .SetTarget(renderer);
}

// Changes alpha and leaves the other channels as they are; a Color tween running on the same
// renderer writes alpha too.
Tween PropertyTween::Fade(SpriteRenderer& renderer, float toAlpha, double duration) {
    SpriteRenderer* s = &renderer;
    return TweenTo<float>([s] { return s->color.a; }, [s](float a) { s->color.a = a; }, toAlpha,
                          duration)
        .SetTarget(renderer);
}

Tween PropertyTween::Color(Graphic& graphic, engine::Color to, double duration) {
    Graphic* g = &graphic;
    return TweenTo<engine::Color>([g] { return g->color; }, [g](engine::Color c) { g->color = c; },
                                  to, duration)
        .SetTarget(graphic);
}

Tween PropertyTween::Fade(Graphic& graphic, float toAlpha, double duration) {
    Graphic* g = &graphic;
    return TweenTo<float>([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, toAlpha,
                          duration)
        .SetTarget(graphic);
}

Tween PropertyTween::Fade(CanvasGroup& group, float toAlpha, double duration) {
    CanvasGroup* g = &group;
    return TweenTo<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, toAlpha,
                          duration)
        .SetTarget(group);
}

Tween PropertyTween::FillAmount(Image& image, float to, double duration) {
    Image* i = &image;
    // Fill amounts outside 0..1 mean nothing to the image; overshooting eases stay in range.
    return TweenTo<float>([i] { return i->fillAmount; },
                          [i](float v) { i->fillAmount = std::clamp(v, 0.0f, 1.0f); }, to, duration)
        .SetTarget(image);
}

Tween PropertyTween::OrthoSize(Camera& camera, float to, double duration) {
    Camera* c = &camera;
    return TweenTo<float>([c] { return c->orthographicSize; },
                          [c](float v) { c->orthographicSize = v; }, to, duration)
        .SetTarget(camera);
}

} // namespace engine
