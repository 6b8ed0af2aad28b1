#include "game/entry/PictureWarmup.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/SpritePreload.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

PictureWarmup& PictureWarmup::Create(engine::Transform& parent, std::vector<std::string> pictures) {
    auto& host = engine::GameObject::Create("PictureWarmup");
    host.transform().SetParent(&parent, false);
    auto& warmup = host.AddComponent<PictureWarmup>();
    warmup.pictures = std::move(pictures);
    for (int i = 0; i < IMAGES; ++i) {
        auto& object = engine::GameObject::Create("warm");
        object.transform().SetParent(&host.transform(), false);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.sizeDelta = {1, 1};
        auto& image = object.AddComponent<engine::Image>();
        image.color = {1, 1, 1, 0}; // drawn, so uploaded, but never seen
        image.raycastTarget = false;
        warmup.images.emplace_back(&image);
    }
    return warmup;
}

void PictureWarmup::Update() {
    for (auto& image : images) {
        if (image) {
            image->sprite = nullptr; // uploaded last frame: the device keeps its copy
        }
    }
    std::size_t bytes = 0;
    for (auto& image : images) {
        if (!image) {
            continue;
        }
        while (next < pictures.size()) {
            const std::string& path = pictures[next];
            auto texture = engine::Resources::Cached<engine::Texture>(path);
            if (!texture) {
                if (engine::SpritePreload::Pending(path)) {
                    return; // still decoding: the next frame
                }
                ++next; // failed, or never preloaded: its scene loads it
                continue;
            }
            if (texture->IsStreamed() || !texture->HasPixels()) {
                ++next; // a streamed picture uploads in bands of its own
                continue;
            }
            // At least one picture a frame, and no more than a frame's bytes beyond it.
            if (bytes > 0 && bytes + texture->DecodedBytes() > BYTES_PER_FRAME) {
                return;
            }
            ++next;
            bytes += texture->DecodedBytes();
            image->sprite = engine::Sprite::Create(std::move(texture), 100);
            break;
        }
    }
}

} // namespace game
