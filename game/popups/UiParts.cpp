/*
 * Creates the basic pieces of a screen: canvases, rectangles, images and labels. Centered builds
 * on MakeRect, and AddImage and AddText then put content on a rectangle's object, taking their
 * picture from LoadSprite and their font from FontPath. The builders return references to
 * components that belong to the created objects, so callers can adjust them further.
 */
#include "game/popups/UiParts.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::ui {

engine::Canvas& MakeCanvas(const std::string& name, engine::Transform* parent, int sortingOrder) {
    auto& object = engine::GameObject::Create(name, parent);
    object.AddComponent<engine::RectTransform>();
    auto& canvas = object.AddComponent<engine::Canvas>();
    // A value of 1 scales by height alone: with the 1080 x 1920 reference, a 1440 x 1920 screen
    // keeps scale 1 and gains 360 units of width.
    canvas.matchWidthOrHeight = 1;
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent,
                                engine::Vec2 anchorMin, engine::Vec2 anchorMax, engine::Vec2 size,
                                engine::Vec2 position) {
    auto& rect = engine::GameObject::Create(name, &parent).AddComponent<engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    // The size is added to the span between the anchors. Anchors {0, 0} and {1, 1} with size {0,
    // 0} fill the parent, while equal anchors make this the actual size.
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

engine::RectTransform& Centered(const std::string& name, engine::Transform& parent,
                                engine::Vec2 size, engine::Vec2 position) {
    return MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
}

engine::Image& AddImage(engine::RectTransform& rect, const std::string& spritePath,
                        engine::Color color) {
    auto& image = rect.gameObject().AddComponent<engine::Image>();
    // An empty path is a valid request for a plain colour, so it skips the load and the error it
    // would log.
    if (!spritePath.empty()) {
        image.sprite = LoadSprite(spritePath);
    }
    image.color = color;
    return image;
}

engine::Text& AddText(engine::RectTransform& rect, const std::string& text, int size,
                      engine::Color color, bool bold) {
    auto& label = rect.gameObject().AddComponent<engine::Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    label.font = FontPath(bold);
    return label;
}

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    auto texture = engine::Resources::Load<engine::Texture>(path);
    // The load returns either a texture or an error, so Value may be read only past this check.
    if (!texture) {
        engine::Log::Error("ui: " + texture.Error());
        return nullptr;
    }
    return engine::Sprite::Create(texture.Value(), 100);
}

std::string FontPath(bool bold) {
    const char* name = bold ? "Fonts/DejaVuSans-Bold.ttf" : "Fonts/DejaVuSans.ttf";
    return (engine::Resources::Root() / name).string();
}

} // namespace game::ui
