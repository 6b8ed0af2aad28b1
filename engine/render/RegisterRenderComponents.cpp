/*
 * Builds sprite renderers and 2D colliders from the JSON properties of a template.
 * RegisterRenderComponents ties a type name to a factory, which adds the component to the object,
 * sets its fields from the properties and returns it. Sprite references go through ReadSprite,
 * which gets its textures from LoadTexture and is also open to other code as ReadSpriteReference.
 */
#include "engine/render/RegisterRenderComponents.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/space/BoxCollider2D.h"
#include "engine/space/CircleCollider2D.h"

namespace engine {

namespace {

using json = nlohmann::json;

// Elements past the second are ignored, and a missing or short array gives the fallback: a pivot
// of [3] stays at {0.5, 0.5}.
Vec2 ReadVec2(const json& v, Vec2 fallback) {
    return v.is_array() && v.size() >= 2 ? Vec2{v[0].get<float>(), v[1].get<float>()} : fallback;
}

std::shared_ptr<Texture> LoadTexture(const std::string& path) {
    // A cached texture whose pixels were freed (a removed level's map) is decoded again.
    if (auto cached = Resources::Cached<Texture>(path); cached && cached->IsUnloaded()) {
        Resources::Unload(path);
    }
    auto texture = Resources::Load<Texture>(path);
    if (!texture) {
        Log::Error("SpriteRenderer: cannot load texture " + path + ": " + texture.Error());
        return nullptr;
    }
    return texture.Value();
}

// "sprite": a resource path, or {"texture", "rect": [x, y, w, h], "pixelsPerUnit", "pivot"}.
std::shared_ptr<Sprite> ReadSprite(const json& s) {
    if (s.is_string()) {
        std::string path = s.get<std::string>();
        // A registered sprite loader gets the first try. If there is none or it fails, the path is
        // taken as that of a texture and the sprite is made with the defaults of Sprite::Create.
        if (Resources::HasLoader<Sprite>()) {
            if (auto sprite = Resources::Load<Sprite>(path)) {
                return sprite.Value();
            }
        }
        auto texture = LoadTexture(path);
        return texture ? Sprite::Create(texture) : nullptr;
    }
    // The texture is the one required key: `at` throws when it is missing, while the values below
    // have fallbacks.
    auto texture = LoadTexture(s.at("texture").get<std::string>());
    if (!texture) {
        return nullptr;
    }
    float ppu = s.value("pixelsPerUnit", 100.0f);
    Vec2 pivot = ReadVec2(s.value("pivot", json()), {0.5f, 0.5f});
    // Only an array of exactly four elements selects a rectangle; with anything else the rect is
    // ignored and the overload without one is used.
    if (const json& r = s.value("rect", json()); r.is_array() && r.size() == 4) {
        Rect rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
        return Sprite::Create(texture, rect, ppu, pivot);
    }
    return Sprite::Create(texture, ppu, pivot);
}

} // namespace

std::shared_ptr<Sprite> ReadSpriteReference(const json& reference) {
    return ReadSprite(reference);
}

namespace {

Component* MakeSpriteRenderer(GameObject& object, const json& props) {
    auto& r = object.AddComponent<SpriteRenderer>();
    if (props.contains("sprite")) {
        // May be null when loading fails; the component is added all the same.
        r.sprite = ReadSprite(props["sprite"]);
    }
    r.sortingOrder = props.value("sortingOrder", 0);
    // Alpha may be left out: [1, 0, 0] becomes opaque red. With fewer than three elements the
    // renderer keeps the colour it was made with.
    if (const json& c = props.value("color", json()); c.is_array() && c.size() >= 3) {
        r.color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
                   c.size() > 3 ? c[3].get<float>() : 1.0f};
    }
    // An unknown name is not fatal: it is logged and the renderer keeps its initial material.
    std::string material = props.value("material", "default");
    if (material == "grey") {
        r.material = RenderMaterial::Grey;
    } else if (material != "default") {
        Log::Warning("SpriteRenderer: unknown material \"" + material + "\", using default");
    }
    return &r;
}

Component* MakeBox(GameObject& object, const json& props) {
    auto& box = object.AddComponent<BoxCollider2D>();
    // The component's current value is the fallback, so a template without a size keeps the
    // collider's own default.
    box.size = ReadVec2(props.value("size", json()), box.size);
    box.offset = ReadVec2(props.value("offset", json()), box.offset);
    return &box;
}

Component* MakeCircle(GameObject& object, const json& props) {
    auto& circle = object.AddComponent<CircleCollider2D>();
    circle.radius = props.value("radius", circle.radius);
    circle.offset = ReadVec2(props.value("offset", json()), circle.offset);
    return &circle;
}

} // namespace

void RegisterRenderComponents() {
    ComponentRegistry::Register("SpriteRenderer", MakeSpriteRenderer);
    ComponentRegistry::Register("BoxCollider2D", MakeBox);
    ComponentRegistry::Register("CircleCollider2D", MakeCircle);
}

} // namespace engine
