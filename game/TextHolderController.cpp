/*
 * Picks one text at random, hides the others and runs a one-second sequence on it: swell to 1.1 in
 * 0.2 s, settle to 1 in 0.3 s, fade out in 0.5 s. A new Show cuts the running sequence short.
 */
#include "game/TextHolderController.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenTo.h"

#include "kit/utils/KitRandom.h"

namespace game {

void TextHolderController::Show(engine::Vec3 position) {
    if (texts.empty()) {
        return;
    }
    // Both ends can be drawn, so three texts give an index from 0 to 2.
    auto index =
        static_cast<std::size_t>(kit::KitRandom::Range(0, static_cast<int>(texts.size()) - 1));
    for (auto& text : texts) {
        if (text) {
            text->SetActive(false);
        }
    }
    engine::GameObject* chosen = texts[index].Get();
    if (!chosen) {
        return;
    }
    // An equal or reversed range gives the fixed tilt x, without a random draw.
    float tilt = rotateRange.x < rotateRange.y ? kit::KitRandom::Range(rotateRange.x, rotateRange.y)
                                               : rotateRange.x;
    chosen->SetActive(true);
    chosen->transform().SetPosition(position);
    chosen->transform().SetRotation(tilt);
    // Stopped before scale and colour are reset, or the old sequence could overwrite them when the
    // same text is chosen again.
    currentSequence.Kill();
    chosen->transform().SetLocalScale({1, 1, 1});
    auto* sprite = chosen->GetComponent<engine::SpriteRenderer>();
    // An earlier fade may have left the alpha at 0.
    if (sprite) {
        sprite->color = engine::Color::White();
    }
    current = chosen;
    currentSequence = engine::Sequence::Create();
    currentSequence.Append(engine::TransformTween::Scale(chosen->transform(), 1.1f, 0.2))
        .Append(engine::TransformTween::Scale(chosen->transform(), 1.0f, 0.3));
    if (sprite) {
        currentSequence.Append(engine::TweenTo<float>([sprite] { return sprite->color.a; },
                                                      [sprite](float a) { sprite->color.a = a; },
                                                      0.0f, 0.5)
                                   .SetTarget(*sprite));
    }
    currentSequence.SetEase(engine::Ease::InSine);
    currentSequence.SetTarget(*this);
}

} // namespace game
