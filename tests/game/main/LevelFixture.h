#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/main/CatObject.h"
#include "game/main/Level.h"
#include "tests/support/TestApp.h"

#include <memory>
#include <string>

namespace levelfixture {

// A picture of `w` x `h` pixels (100 per unit), filled grey.
inline std::shared_ptr<engine::Sprite> Picture(const std::string& name, int w, int h,
                                               engine::Vec2 pivot = {0.5f, 0.5f}) {
    auto texture = engine::Texture::FromPixels(
        name, w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 128));
    return engine::Sprite::Create(texture, 100, pivot);
}

inline engine::SpriteRenderer& AddRenderer(engine::GameObject& go,
                                           std::shared_ptr<engine::Sprite> sprite) {
    auto& r = go.AddComponent<engine::SpriteRenderer>();
    r.sprite = std::move(sprite);
    return r;
}

// A level built the way a template is: inactive until every part is in place. The map picture
// is `mapW` x `mapH` units centred on the origin, with an overlay picture as its first child.
class LevelBuilder {
public:
    LevelBuilder(float mapW = 20, float mapH = 33)
        : root(engine::GameObject::Create(
              "Level_1", nullptr, &engine::Engine::Current().Scenes().ActiveScene(), false)) {
        level = &root.AddComponent<game::Level>();
        engine::GameObject& map = engine::GameObject::Create("Map", &root.transform());
        AddRenderer(map, Picture("map", static_cast<int>(mapW * 100), static_cast<int>(mapH * 100)))
            .sortingOrder = -1;
        engine::GameObject& overlay = engine::GameObject::Create("Overlay", &map.transform());
        AddRenderer(overlay, Picture("overlay", 20, 20));
    }

    // A cat of `w` x `h` units at (x, y) directly under the root.
    game::CatObject& Cat(int id, float x, float y, float w = 1, float h = 1,
                         engine::Vec2 pivot = {0.5f, 0.5f}) {
        engine::GameObject& go = engine::GameObject::Create(std::to_string(id), &root.transform());
        go.transform().SetLocalPosition({x, y, 0});
        AddRenderer(go,
                    Picture("cat", static_cast<int>(w * 100), static_cast<int>(h * 100), pivot));
        auto& cat = go.AddComponent<game::CatObject>();
        cat.id = id;
        return cat;
    }

    game::Level& Activate() {
        root.SetActive(true);
        return *level;
    }

    engine::GameObject& root;
    game::Level* level;
};

} // namespace levelfixture
