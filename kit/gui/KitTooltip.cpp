/*
 * Sets the label and starts a sequence that destroys the tooltip's own object: a duration of 2
 * waits 1.2 and 0.6, so it goes after 1.8.
 */
#include "kit/gui/KitTooltip.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Text.h"

namespace kit {

void KitTooltip::Begin(const std::string& content, double duration) {
    if (txtTooltip) {
        txtTooltip->text = content;
    }
    engine::GameObject* self = &gameObject();
    engine::Sequence::Create()
        .AppendInterval(duration * 0.6)
        .AppendInterval(duration * 0.3)
        .AppendCallback([self] { engine::GameObject::Destroy(self); })
        .SetTarget(*self);
}

} // namespace kit
