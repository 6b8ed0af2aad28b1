/*
 * Registers a scene whose builder creates a camera, a backdrop canvas and the requested layout,
 * then loads that scene by name.
 */
#include "game/LayoutPreview.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/space/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/config/GameTypes.h"

namespace game {

void LayoutPreview::Show(engine::Engine& engine, std::string layoutPath) {
    RegisterGameComponents();
    // The builder owns its copy of the path, so it does not depend on Show's argument still
    // existing when the scene is built.
    engine.Scenes().Register(NAME, [path = std::move(layoutPath)](engine::Scene&) {
        engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
        auto& back = engine::GameObject::Create("Background");
        back.AddComponent<engine::RectTransform>();
        auto& canvas = back.AddComponent<engine::Canvas>();
        canvas.sortingOrder = -100;
        auto& picture = engine::GameObject::Create("Picture", &back.transform());
        picture.AddComponent<engine::RectTransform>().StretchToParent();
        auto& image = picture.AddComponent<engine::Image>();
        image.sprite = engine::ReadSpriteReference("Sprites/UI/lobby_bg");
        // Keeps the backdrop from taking the pointer hits meant for the layout's buttons.
        image.raycastTarget = false;
        engine::Layout::Instantiate(path);
    });
    engine.Scenes().LoadScene(NAME);
}

} // namespace game
