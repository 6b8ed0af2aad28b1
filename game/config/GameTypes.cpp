/*
 * Connects the names used in asset files to the C++ types behind them. `RegisterGameComponents`
 * hands the factories `MakeLevel` and `MakeCat` to the component registry. When a factory runs, it
 * adds its component to the given object, fills it from the JSON properties and returns it.
 */
#include "game/config/GameTypes.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/GameSound.h"
#include "game/config/CollectionItemConfig.h"
#include "game/main/CatObject.h"
#include "game/main/Level.h"
#include "game/popups/RegisterScreenComponents.h"
#include "game/store/SaveNotice.h"
#include "kit/config/KitConfigTypes.h"
#include "kit/gui/RegisterKitComponents.h"

namespace game {
namespace {

// "default" or "grey"; anything else is logged and keeps `fallback`.
engine::RenderMaterial MaterialOf(const nlohmann::json& props, const char* field,
                                  engine::RenderMaterial fallback) {
    // A missing field silently keeps the fallback. A value that is not a string makes `get` throw.
    auto it = props.find(field);
    if (it == props.end()) {
        return fallback;
    }
    std::string name = it->get<std::string>();
    if (name == "default") {
        return engine::RenderMaterial::Default;
    }
    if (name == "grey") {
        return engine::RenderMaterial::Grey;
    }
    engine::Log::Error(std::string("Level: unknown material \"") + name + "\" for " + field);
    return fallback;
}

engine::Component* MakeLevel(engine::GameObject& object, const nlohmann::json& props) {
    auto& level = object.AddComponent<Level>();
    // Passing the field's present value as the fallback keeps the component's own default when the
    // template says nothing.
    level.unSelectedCatMaterial =
        MaterialOf(props, "unSelectedCatMaterial", level.unSelectedCatMaterial);
    level.selectedCatMaterial = MaterialOf(props, "selectedCatMaterial", level.selectedCatMaterial);
    return &level;
}

engine::Component* MakeCat(engine::GameObject& object, const nlohmann::json& props) {
    auto& cat = object.AddComponent<CatObject>();
    // A cat without an id keeps 0, which the level's rules report when the level is created.
    cat.id = props.value("id", 0);
    // `value` supplies the default for a missing key only; a value of the wrong type throws.
    cat.isBlack = props.value("isBlack", false);
    return &cat;
}

} // namespace

void RegisterGameComponents() {
    kit::RegisterKitComponents();
    GameSound::InstallTapSound();
    kit::KitConfigTypes::Register(CollectionItemConfig::RESOURCE_NAME,
                                  &CollectionItemConfig::FromAsset);
    // These strings must match the component names written in the level templates.
    engine::ComponentRegistry::Register("Level", &MakeLevel);
    engine::ComponentRegistry::Register("CatObject", &MakeCat);
    RegisterScreenComponents();
    engine::ComponentRegistry::Register<SaveNotice>("SaveNotice");
}

} // namespace game
