#include "kit/gui/RegisterKitComponents.h"

#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiProperties.h"
#include "kit/gui/KitButton.h"
#include "kit/resize/KitCanvasScale.h"

namespace kit {
namespace {

using json = nlohmann::json;
using namespace engine::uiprops;

engine::Component* MakeKitButton(engine::GameObject& object, const json& p) {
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
    if (!ui) {
        ui = &object.AddComponent<engine::Button>();
    }
    ui->interactable = p.value("interactable", true);
    auto& button = object.AddComponent<KitButton>();
    button.buttonMode = mode;
    button.highlightMode = highlight;
    button.group = p.value("group", std::string());
    button.scaleTarget = ReadVec2(p, "scaleTarget", button.scaleTarget);
    button.scaleDuration = p.value("scaleDuration", button.scaleDuration);
    return &button;
}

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
    std::vector<KitCanvasScale::Data> entries;
    for (const json& e : p.value("allData", json::array())) {
        CheckKnown(e, "a KitCanvasScale entry", {"screen", "scale"});
        entries.push_back({ReadSize(e), e.value("scale", 1.0f)});
    }
    auto& fit = object.AddComponent<KitCanvasScale>();
    if (p.contains("allData")) {
        fit.allData = std::move(entries);
    }
    return &fit;
}

} // namespace

void RegisterKitComponents() {
    engine::ComponentRegistry::Register("KitButton", MakeKitButton);
    engine::ComponentRegistry::Register("KitCanvasScale", MakeCanvasScale);
}

} // namespace kit
