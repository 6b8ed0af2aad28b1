/*
 * Ties component names used in layouts to the classes behind them. Three classes are registered by
 * type alone, while CollectionItemView goes through a factory function that also fills its sprites
 * and colours from the layout's JSON properties.
 */
#include "game/lobby/collection/RegisterCollectionComponents.h"

#include "engine/core/GameObject.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/UiProperties.h"
#include "game/lobby/collection/CollectionCellView.h"
#include "game/lobby/collection/CollectionItemPopup.h"
#include "game/lobby/collection/CollectionItemView.h"
#include "game/lobby/collection/CollectionPanel.h"

namespace game {
namespace {

using json = nlohmann::json;

std::shared_ptr<engine::Sprite> SpriteOf(const json& p, const char* key) {
    // The sprite keys are optional: a missing one gives a null sprite.
    return p.contains(key) ? engine::ReadSpriteReference(p[key]) : nullptr;
}

engine::Component* MakeItemView(engine::GameObject& object, const json& p) {
    using namespace engine::uiprops;
    // These are the same six keys that are read below, so a new property has to be added in both
    // places.
    CheckKnown(p, "CollectionItemView",
               {"sp_bg1", "sp_bg2", "sp_lockIcon1", "sp_lockIcon2", "btn_color1", "btn_color2"});
    auto& view = object.AddComponent<CollectionItemView>();
    view.sp_bg1 = SpriteOf(p, "sp_bg1");
    view.sp_bg2 = SpriteOf(p, "sp_bg2");
    view.sp_lockIcon1 = SpriteOf(p, "sp_lockIcon1");
    view.sp_lockIcon2 = SpriteOf(p, "sp_lockIcon2");
    // The view must exist by now, since its own initial colours are passed into the read.
    view.btn_color1 = ReadColor(p, "btn_color1", view.btn_color1);
    view.btn_color2 = ReadColor(p, "btn_color2", view.btn_color2);
    return &view;
}

} // namespace

void RegisterCollectionComponents() {
    using engine::ComponentRegistry;
    ComponentRegistry::Register<CollectionPanel>("CollectionPanel");
    ComponentRegistry::Register<CollectionCellView>("CollectionCellView");
    ComponentRegistry::Register("CollectionItemView", &MakeItemView);
    ComponentRegistry::Register<CollectionItemPopup>("CollectionItemPopup");
}

} // namespace game
