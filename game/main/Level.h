#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/render/RenderList.h"
#include "game/config/AssetProblem.h"
#include "game/config/LevelLayout.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// The root of a level template: the map picture with the hidden cats placed on it. Caches the
// map's world bounds when created, checks the level's rules (the same ones the build checks),
// and frees the large map textures at once when the level is removed.
class Level : public engine::Component {
public:
    // The map picture; when not set, the sprite renderer of the root's first child.
    engine::Ref<engine::SpriteRenderer> mapSpriteRenderer;
    // A legendary level's look before its cats are found, and a found cat's look in one.
    engine::RenderMaterial unSelectedCatMaterial = engine::RenderMaterial::Grey;
    engine::RenderMaterial selectedCatMaterial = engine::RenderMaterial::Default;

    engine::Bounds GetBounds() const { return bounds; }
    // Whether the map picture loaded (a missing or undecodable file leaves it without a sprite).
    bool HasMapPicture() const;
    engine::RenderMaterial GetLegendarySelectedMaterial() const { return selectedCatMaterial; }

    // The map and cats as the level's rules see them.
    LevelLayout Layout() const;
    // The broken rules found when the level was created; empty for a sound level. Level play
    // refuses a level that has any.
    const AssetProblems& Problems() const { return problems; }
    bool IsValid() const { return problems.empty(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Bounds bounds;
    // The first child of the map picture, kept from creation: at removal the parts of the level
    // are already on their way out and no longer found by a search.
    engine::Ref<engine::SpriteRenderer> mapOverlay;
    AssetProblems problems;
};

} // namespace game
