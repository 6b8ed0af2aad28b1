/*
 * Finds a level's map picture, checks the level against LevelRules and unloads the map textures at
 * removal. Awake settles the picture, its bounds and the overlay first, because Layout hands those
 * bounds to the rules together with the cats. The problems found are logged and kept for later
 * questions.
 */
#include "game/main/Level.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/config/LevelRules.h"
#include "game/main/CatObject.h"

namespace game {
namespace {

void UnloadTexture(engine::SpriteRenderer* renderer) {
    if (renderer && renderer->sprite && renderer->sprite->texture()) {
        renderer->sprite->texture()->Unload();
    }
}

CatLayout LayoutOf(const CatObject& cat) {
    CatLayout out;
    out.name = cat.gameObject().name();
    out.id = cat.id;
    auto* renderer = cat.gameObject().GetComponent<engine::SpriteRenderer>();
    // A cat without a sprite gets empty bounds, so it still appears in the layout for the rules to
    // judge.
    engine::Bounds local =
        renderer && renderer->sprite ? renderer->sprite->bounds() : engine::Bounds{};
    engine::Affine2D toWorld = cat.transform().LocalToWorld();
    out.sprite = WorldBox(toWorld, local);
    engine::Vec2 box = CatObject::BoxSizeFor(local.Size().XY());
    // The box is built in the cat's own space and then taken to the world by the cat's transform.
    // Bounds take half sizes: a box 2 wide reaches 1 to each side of the centre.
    out.hitBox = WorldBox(toWorld, {local.center, {box.x / 2, box.y / 2, 0}});
    return out;
}

} // namespace

void Level::Awake() {
    if (!mapSpriteRenderer && transform().childCount() > 0) {
        mapSpriteRenderer =
            transform().GetChild(0)->gameObject().GetComponent<engine::SpriteRenderer>();
    }
    // Must come before Layout(), which copies these bounds; without a renderer they are empty.
    bounds = mapSpriteRenderer ? mapSpriteRenderer->bounds() : engine::Bounds{};
    if (mapSpriteRenderer && mapSpriteRenderer->transform().childCount() > 0) {
        mapOverlay = mapSpriteRenderer->transform()
                         .GetChild(0)
                         ->gameObject()
                         .GetComponent<engine::SpriteRenderer>();
    }
    problems = LevelRules::Check(Layout());
    if (!problems.empty()) {
        engine::Log::Error("Level " + gameObject().name() + " breaks its rules:\n" +
                           DescribeProblems(gameObject().name(), problems));
    }
}

bool Level::HasMapPicture() const {
    return mapSpriteRenderer && mapSpriteRenderer->sprite && mapSpriteRenderer->sprite->texture();
}

LevelLayout Level::Layout() const {
    LevelLayout layout;
    layout.map = bounds;
    for (CatObject* cat : gameObject().GetComponentsInChildren<CatObject>(true)) {
        layout.cats.push_back(LayoutOf(*cat));
    }
    return layout;
}

void Level::OnDestroy() {
    // The map pictures are the largest textures of the game: free them now, not at a later
    // clean-up. A missing picture or overlay is simply skipped.
    UnloadTexture(mapOverlay.Get());
    UnloadTexture(mapSpriteRenderer.Get());
}

} // namespace game
