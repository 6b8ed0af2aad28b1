/*
 * Loads a picture asynchronously and shows its image once the sprite is set. Start requests it for
 * a single object, LoadAll for a whole subtree, and requested keeps the two from loading it twice.
 * A failed load is not retried and leaves the image hidden.
 */
#include "game/entry/LatePicture.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/ui/Image.h"

namespace game {

void LatePicture::Awake() {
    Hide();
}

void LatePicture::Hide() {
    auto* image = gameObject().GetComponent<engine::Image>();
    // Awake may come after a load begun by LoadAll has finished, when the image must stay visible.
    if (image && !loaded) {
        image->SetEnabled(false);
    }
}

void LatePicture::Start() {
    if (!requested) {
        requested = true;
        engine::StartRoutine(*this, Load(engine::Ref<LatePicture>(this)));
    }
}

void LatePicture::LoadAll(engine::Component& owner) {
    for (LatePicture* picture : owner.gameObject().GetComponentsInChildren<LatePicture>(true)) {
        if (!picture->requested) {
            picture->requested = true;
            // Awake may not have run yet on a child that is still inactive, so the image is hidden
            // here.
            picture->Hide();
            engine::StartRoutine(owner, Load(engine::Ref<LatePicture>(picture)));
        }
    }
}

engine::Routine LatePicture::Load(engine::Ref<LatePicture> picture) {
    // Copied because the component may be destroyed while the load is awaited; the reference is
    // tested again afterwards for the same reason.
    std::string path = picture->path;
    auto texture = co_await engine::Resources::LoadAsync<engine::Texture>(path);
    if (!texture) {
        engine::Log::Error("picture: " + texture.Error());
        co_return;
    }
    if (!picture) {
        co_return;
    }
    picture->loaded = true;
    if (auto* image = picture->gameObject().GetComponent<engine::Image>()) {
        image->sprite = engine::Sprite::Create(texture.Value(), PIXELS_PER_UNIT);
        image->SetEnabled(true);
    }
}

} // namespace game
