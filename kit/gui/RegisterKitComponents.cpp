/*
 * Builds components from the JSON properties of a layout object. Each factory names the properties
 * it accepts, reads them with defaults, adds the component to the object and returns it. The
 * screen-fitting components share one pattern, a list of entries that pair a screen size with a
 * value, and position and scale use the same template for it. The registration function at the end
 * ties the factories to the names used in layouts.
 */
#include "kit/gui/RegisterKitComponents.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiProperties.h"
#include "kit/gui/KitButton.h"
#include "kit/resize/KitCanvasScale.h"
#include "kit/resize/KitPositionObject.h"
#include "kit/resize/KitSafeArea.h"

#include <stdexcept>
#include <string>

namespace kit {
namespace {

using json = nlohmann::json;
using namespace engine::uiprops;

engine::Component* MakeKitButton(engine::GameObject& object, const json& p) {
    // A new property has to be added to this list as well as read below.
    CheckKnown(
        p, "KitButton",
        {"buttonMode", "highlightMode", "group", "scaleTarget", "scaleDuration", "interactable"});
    auto mode = ReadEnum(p, "buttonMode", ButtonMode::Button,
                         {{"button", ButtonMode::Button},
                          {"radio", ButtonMode::RadioButton},
                          {"toggle", ButtonMode::Toggle}});
    auto highlight = ReadEnum(p, "highlightMode", ButtonHighlightMode::ActiveObject,
                              {{"activeObject", ButtonHighlightMode::ActiveObject},
                               {"scaleObject", ButtonHighlightMode::ScaleObject}});
    // The engine button comes first, so its pointer events reach the kit button.
    auto* ui = object.GetComponent<engine::Button>();
    // An object may already carry an engine button from its own layout entry; that one is reused,
    // so the object does not get a second.
    if (!ui) {
        ui = &object.AddComponent<engine::Button>();
    }
    // Written to a reused button as well, so leaving the property out sets it to true, whatever it
    // was before.
    ui->interactable = p.value("interactable", true);
    auto& button = object.AddComponent<KitButton>();
    button.buttonMode = mode;
    button.highlightMode = highlight;
    button.group = p.value("group", std::string());
    // The component's own value is the fallback, which keeps the defaults in one place, the class
    // itself.
    button.scaleTarget = ReadVec2(p, "scaleTarget", button.scaleTarget);
    button.scaleDuration = p.value("scaleDuration", button.scaleDuration);
    return &button;
}

// An entry without "screen" counts as 1920x1080. The strings are part of the layout format, so
// renaming one breaks layouts that use it.
KitSize ReadSize(const json& entry) {
    return ReadEnum(entry, "screen", KitSize::Size1920x1080_16x9,
                    {{"Size2732x2048_4x3", KitSize::Size2732x2048_4x3},
                     {"Size1920x1080_16x9", KitSize::Size1920x1080_16x9},
                     {"Size2160x1080_18x9", KitSize::Size2160x1080_18x9},
                     {"Size2280x1080_19x9", KitSize::Size2280x1080_19x9},
                     {"Size2400x1080_20x9", KitSize::Size2400x1080_20x9},
                     {"Size2520x1080_21x9", KitSize::Size2520x1080_21x9},
                     {"Size2640x1080_22x9", KitSize::Size2640x1080_22x9},
                     {"Size2880x1080_24x9", KitSize::Size2880x1080_24x9}});
}

engine::Component* MakeCanvasScale(engine::GameObject& object, const json& p) {
    CheckKnown(p, "KitCanvasScale", {"allData"});
    // Entries are read before the component is added, so an exception from a bad entry leaves the
    // object without a half-filled component.
    std::vector<KitCanvasScale::Data> entries;
    for (const json& e : p.value("allData", json::array())) {
        CheckKnown(e, "a KitCanvasScale entry", {"screen", "scale"});
        entries.push_back({ReadSize(e), e.value("scale", 1.0f)});
    }
    auto& fit = object.AddComponent<KitCanvasScale>();
    // Without "allData" the component keeps its built-in entries; an empty array replaces them
    // with none.
    if (p.contains("allData")) {
        fit.allData = std::move(entries);
    }
    return &fit;
}

// Returns the fallback when the key is missing and throws when the value is not an array of two or
// three items. An item that is not a number makes the JSON library throw.
engine::Vec3 ReadVec3(const json& e, const char* key, engine::Vec3 fallback) {
    auto it = e.find(key);
    if (it == e.end()) {
        return fallback;
    }
    if (!it->is_array() || it->size() < 2 || it->size() > 3) {
        throw std::invalid_argument("\"" + std::string(key) + "\" must be [x, y(, z)]");
    }
    // With two items z comes from the fallback: for a scale with fallback 1, 1, 1, the value [2,
    // 3] gives 2, 3, 1.
    return {(*it)[0].get<float>(), (*it)[1].get<float>(),
            it->size() > 2 ? (*it)[2].get<float>() : fallback.z};
}

// Serves component types whose Data is built from a screen size and a vector and which hold a list
// of them in allData. The field argument is the JSON key of the vector, and the name goes into
// both property checks.
template <class C>
engine::Component* MakeFit(engine::GameObject& object, const json& p, const char* name,
                           const char* field, engine::Vec3 fallback) {
    CheckKnown(p, name, {"allData"});
    std::vector<typename C::Data> entries;
    for (const json& e : p.value("allData", json::array())) {
        CheckKnown(e, name, {"screen", field});
        entries.push_back({ReadSize(e), ReadVec3(e, field, fallback)});
    }
    auto& fit = object.AddComponent<C>();
    if (p.contains("allData")) {
        fit.allData = std::move(entries);
    }
    return &fit;
}

engine::Component* MakePositionObject(engine::GameObject& object, const json& p) {
    return MakeFit<KitPositionObject>(object, p, "KitPositionObject", "position", {});
}

engine::Component* MakeScaleObject(engine::GameObject& object, const json& p) {
    // The fallback is 1 on each axis, so an entry without "scale" leaves the size unchanged
    // instead of shrinking the object to nothing.
    return MakeFit<KitScaleObject>(object, p, "KitScaleObject", "scale", {1, 1, 1});
}

engine::Component* MakeSafeArea(engine::GameObject& object, const json& p) {
    CheckKnown(p, "KitSafeArea", {"enable"});
    auto& safe = object.AddComponent<KitSafeArea>();
    safe.enable = p.value("enable", true);
    return &safe;
}

} // namespace

// A component type that is not registered here or elsewhere cannot be built from a layout by name,
// so a new factory needs its line here.
void RegisterKitComponents() {
    engine::ComponentRegistry::Register("KitButton", MakeKitButton);
    engine::ComponentRegistry::Register("KitCanvasScale", MakeCanvasScale);
    engine::ComponentRegistry::Register("KitPositionObject", MakePositionObject);
    engine::ComponentRegistry::Register("KitScaleObject", MakeScaleObject);
    engine::ComponentRegistry::Register("KitSafeArea", MakeSafeArea);
}

} // namespace kit
