/*
 * Turns the JSON properties of a layout's components into engine components, with one maker
 * function per component name. A maker hands its known keys to CheckKnown, gets or adds the
 * component and copies the values over, mostly falling back to what the component already holds
 * when a key is absent. RegisterUiComponents puts the makers into ComponentRegistry and supplies
 * the loader that clip paths depend on, so it has to run before layouts that use these names are
 * built. Fonts and clips that can't be loaded are reported by throwing std::invalid_argument.
 */
#include "engine/ui/RegisterUiComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationStatePlayer.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ListView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiProperties.h"

#include <filesystem>
#include <stdexcept>

namespace engine {
namespace {

using json = nlohmann::json;
using namespace uiprops;

// The object's component of type T, added when it has none (a layout may name a Canvas and its
// scaler separately, or a RectTransform after a component that needed one).
template <class T> T& Ensure(GameObject& object) {
    T* existing = object.GetComponent<T>();
    // An existing component keeps its values, so makers that read with the current value as the
    // default change only the keys that are given.
    return existing ? *existing : object.AddComponent<T>();
}

Component* MakeRectTransform(GameObject& object, const json& p) {
    // The key list must cover each property read below; a property added to a maker has to be
    // added in both places.
    CheckKnown(
        p, "RectTransform",
        {"anchor", "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta", "stretch"});
    auto& rt = Ensure<RectTransform>(object);
    // "anchor" sets both corners and the specific keys override it: anchor (0, 1) with anchorMax
    // (1, 1) gives a strip along the parent's top. Without any of them, this falls back to
    // anchorMin and the next line writes the same value back.
    Vec2 anchor = ReadVec2(p, "anchor", rt.anchorMin);
    rt.anchorMin = ReadVec2(p, "anchorMin", anchor);
    // The fallback can't simply be anchor, which equals the old anchorMin when the key is absent
    // and would collapse a stretched element to a point anchor.
    rt.anchorMax = ReadVec2(p, "anchorMax", p.contains("anchor") ? anchor : rt.anchorMax);
    rt.pivot = ReadVec2(p, "pivot", rt.pivot);
    rt.anchoredPosition = ReadVec2(p, "anchoredPosition", rt.anchoredPosition);
    rt.sizeDelta = ReadVec2(p, "sizeDelta", rt.sizeDelta);
    // Applied last, so it wins over anchors, position and size given beside it; the pivot is kept.
    if (p.value("stretch", false)) {
        rt.StretchToParent();
    }
    return &rt;
}

RenderMaterial ReadMaterial(const json& p) {
    return ReadEnum(p, "material", RenderMaterial::Default,
                    {{"default", RenderMaterial::Default}, {"grey", RenderMaterial::Grey}});
}

Component* MakeImage(GameObject& object, const json& p) {
    CheckKnown(p, "Image",
               {"sprite", "color", "raycastTarget", "material", "imageType", "fillMethod",
                "fillOrigin", "fillAmount", "fillClockwise", "nativeSize"});
    // An Image entry may come before the RectTransform entry or without one; a later RectTransform
    // entry then reuses the component added here.
    Ensure<RectTransform>(object);
    auto& image = object.AddComponent<Image>();
    if (p.contains("sprite")) {
        image.sprite = ReadSpriteReference(p["sprite"]);
    }
    image.color = ReadColor(p, "color", image.color);
    image.raycastTarget = p.value("raycastTarget", image.raycastTarget);
    image.material = ReadMaterial(p);
    image.type = ReadEnum(p, "imageType", ImageType::Simple,
                          {{"simple", ImageType::Simple}, {"filled", ImageType::Filled}});
    image.fillMethod = ReadEnum(p, "fillMethod", FillMethod::Horizontal,
                                {{"horizontal", FillMethod::Horizontal},
                                 {"vertical", FillMethod::Vertical},
                                 {"radial360", FillMethod::Radial360}});
    image.fillOrigin = p.value("fillOrigin", image.fillOrigin);
    image.fillAmount = p.value("fillAmount", image.fillAmount);
    image.fillClockwise = p.value("fillClockwise", image.fillClockwise);
    // Comes after the sprite and type are set, so the image is complete when its size is taken
    // from it.
    if (p.value("nativeSize", false)) {
        image.SetNativeSize();
    }
    return &image;
}

// "font" is a resource path ("Fonts/DejaVuSans-Bold"); the text keeps the file's path.
std::string ReadFont(const json& p) {
    if (!p.contains("font")) {
        // No key gives an empty name, not an error; only a font that is named but can't be found
        // throws.
        return {};
    }
    std::string path = p["font"].get<std::string>();
    auto file = Resources::FileOf(path, ".ttf");
    // With an error code, is_regular_file returns false on a filesystem error instead of throwing
    // its own exception, so such a failure ends in the same message as a missing file.
    std::error_code ec;
    if (!file || !std::filesystem::is_regular_file(*file, ec)) {
        throw std::invalid_argument("no font file for \"" + path + "\"");
    }
    return file->string();
}

Component* MakeText(GameObject& object, const json& p) {
    CheckKnown(p, "Text",
               {"text", "font", "fontSize", "color", "alignH", "alignV", "wrap", "raycastTarget"});
    Ensure<RectTransform>(object);
    // Read before the Text is added, so that a missing font throws without leaving a Text behind
    // on the object.
    std::string font = ReadFont(p);
    auto& text = object.AddComponent<Text>();
    text.text = p.value("text", std::string());
    text.font = std::move(font);
    text.fontSize = p.value("fontSize", text.fontSize);
    text.color = ReadColor(p, "color", text.color);
    text.alignH = ReadEnum(
        p, "alignH", TextAlignH::Center,
        {{"left", TextAlignH::Left}, {"center", TextAlignH::Center}, {"right", TextAlignH::Right}});
    text.alignV = ReadEnum(
        p, "alignV", TextAlignV::Middle,
        {{"top", TextAlignV::Top}, {"middle", TextAlignV::Middle}, {"bottom", TextAlignV::Bottom}});
    text.wrap = p.value("wrap", text.wrap);
    text.raycastTarget = p.value("raycastTarget", text.raycastTarget);
    return &text;
}

Component* MakeButton(GameObject& object, const json& p) {
    CheckKnown(p, "Button", {"interactable"});
    // Ensure rather than AddComponent: an object that already has a Button gets its settings
    // changed and no second one.
    auto& button = Ensure<Button>(object);
    button.interactable = p.value("interactable", button.interactable);
    return &button;
}

Component* MakeCanvas(GameObject& object, const json& p) {
    CheckKnown(p, "Canvas", {"sortingOrder", "renderMode", "referencePixelsPerUnit"});
    Ensure<RectTransform>(object);
    // The Canvas and CanvasScaler entries share one Canvas and write different fields, so they may
    // come in either order.
    auto& canvas = Ensure<Canvas>(object);
    canvas.sortingOrder = p.value("sortingOrder", canvas.sortingOrder);
    canvas.renderMode = ReadEnum(p, "renderMode", canvas.renderMode,
                                 {{"overlay", CanvasRenderMode::ScreenSpaceOverlay},
                                  {"camera", CanvasRenderMode::ScreenSpaceCamera}});
    // The default's type sets the type read: with an integer 100 here, 32.5 would come back as 32.
    canvas.referencePixelsPerUnit = p.value("referencePixelsPerUnit", 100.0f);
    return &canvas;
}

// The scaler's settings live on the canvas itself.
Component* MakeCanvasScaler(GameObject& object, const json& p) {
    CheckKnown(p, "CanvasScaler",
               {"scaleMode", "referenceResolution", "matchWidthOrHeight", "scaleFactor"});
    Ensure<RectTransform>(object);
    auto& canvas = Ensure<Canvas>(object);
    canvas.scaleMode = ReadEnum(p, "scaleMode", canvas.scaleMode,
                                {{"constantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                 {"scaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    canvas.referenceResolution = ReadVec2(p, "referenceResolution", canvas.referenceResolution);
    canvas.matchWidthOrHeight = p.value("matchWidthOrHeight", canvas.matchWidthOrHeight);
    canvas.constantScaleFactor = p.value("scaleFactor", canvas.constantScaleFactor);
    return &canvas;
}

Component* MakeCanvasGroup(GameObject& object, const json& p) {
    CheckKnown(p, "CanvasGroup", {"alpha", "interactable", "blocksRaycasts"});
    auto& group = object.AddComponent<CanvasGroup>();
    group.alpha = p.value("alpha", group.alpha);
    group.interactable = p.value("interactable", group.interactable);
    group.blocksRaycasts = p.value("blocksRaycasts", group.blocksRaycasts);
    return &group;
}

Component* MakeRectMask(GameObject& object, const json& p) {
    // The empty list declares that a mask takes no properties.
    CheckKnown(p, "RectMask", {});
    Ensure<RectTransform>(object);
    return &object.AddComponent<RectMask>();
}

Component* MakeListView(GameObject& object, const json& p) {
    CheckKnown(p, "ListView", {"cellLayout", "margin"});
    Ensure<RectTransform>(object);
    auto& list = object.AddComponent<ListView>();
    // The data source and the cell factory aren't read from JSON; code has to set the source and
    // call ReloadData before rows appear.
    list.cellLayout = p.value("cellLayout", std::string());
    list.margin = p.value("margin", list.margin);
    return &list;
}

// Each key falls back to the value already in s, so a caller can pass in settings of its own as
// defaults.
void ReadParticleSettings(const json& p, ParticleSettings& s) {
    s.duration = p.value("duration", s.duration);
    s.loop = p.value("loop", s.loop);
    s.playOnAwake = p.value("playOnAwake", s.playOnAwake);
    s.maxParticles = p.value("maxParticles", s.maxParticles);
    s.burstCount = p.value("burstCount", s.burstCount);
    s.rateOverTime = p.value("rateOverTime", s.rateOverTime);
    s.startLifetime = p.value("startLifetime", s.startLifetime);
    s.startSpeed = p.value("startSpeed", s.startSpeed);
    s.startSize = p.value("startSize", s.startSize);
    s.endSizeMultiplier = p.value("endSizeMultiplier", s.endSizeMultiplier);
    s.startColor = ReadColor(p, "startColor", s.startColor);
    s.endColor = ReadColor(p, "endColor", s.endColor);
    s.directionDegrees = p.value("directionDegrees", s.directionDegrees);
    s.spreadDegrees = p.value("spreadDegrees", s.spreadDegrees);
    s.gravity = ReadVec2(p, "gravity", s.gravity);
    s.useUnscaledTime = p.value("useUnscaledTime", s.useUnscaledTime);
    s.seed = p.value("seed", s.seed);
}

Component* MakeParticleSystem(GameObject& object, const json& p) {
    CheckKnown(p, "ParticleSystem", {"duration",          "loop",          "playOnAwake",
                                     "maxParticles",      "burstCount",    "rateOverTime",
                                     "startLifetime",     "startSpeed",    "startSize",
                                     "endSizeMultiplier", "startColor",    "endColor",
                                     "directionDegrees",  "spreadDegrees", "gravity",
                                     "useUnscaledTime",   "seed",          "sprite",
                                     "sortingOrder",      "stopAction"});
    // Sprite, stop action and settings are read into locals first, so a value of the wrong type
    // among the settings throws before the object has gained a particle system.
    std::shared_ptr<Sprite> sprite;
    if (p.contains("sprite")) {
        sprite = ReadSpriteReference(p["sprite"]);
    }
    auto stopAction = ReadEnum(p, "stopAction", ParticleStopAction::None,
                               {{"none", ParticleStopAction::None},
                                {"disable", ParticleStopAction::Disable},
                                {"destroy", ParticleStopAction::Destroy},
                                {"callback", ParticleStopAction::Callback}});
    ParticleSettings settings;
    ReadParticleSettings(p, settings);
    auto& ps = object.AddComponent<ParticleSystem>();
    ps.settings = settings;
    ps.sprite = std::move(sprite);
    ps.sortingOrder = p.value("sortingOrder", 0);
    ps.stopAction = stopAction;
    return &ps;
}

// A clip is a resource path ("Animations/Popup_In") or the clip's JSON written in place.
std::shared_ptr<const AnimationClip> ReadClip(const json& c) {
    if (c.is_string()) {
        auto clip = Resources::Load<AnimationClip>(c.get<std::string>());
        if (!clip) {
            throw std::invalid_argument(clip.Error());
        }
        return clip.Value();
    }
    // Parse takes text, so the in-place JSON is written out again first. The prefix marks errors
    // from such a clip, which has no path to name.
    auto clip = AnimationClip::Parse(c.dump());
    if (!clip) {
        throw std::invalid_argument("clip: " + clip.Error());
    }
    return clip.Value();
}

Component* MakeAnimation(GameObject& object, const json& p) {
    CheckKnown(p, "Animation", {"clips", "playOnEnable", "useUnscaledTime"});
    std::vector<std::shared_ptr<const AnimationClip>> clips;
    // The loop itself keeps the array returned by value() alive; a missing key gives an empty
    // array and so no clips. Reading all clips before AddComponent means a bad one throws with no
    // Animation added.
    for (const json& c : p.value("clips", json::array())) {
        clips.push_back(ReadClip(c));
    }
    auto& animation = object.AddComponent<Animation>();
    for (auto& clip : clips) {
        animation.AddClip(std::move(clip));
    }
    animation.playOnEnable = p.value("playOnEnable", std::string());
    animation.useUnscaledTime = p.value("useUnscaledTime", false);
    return &animation;
}

Component* MakeStatePlayer(GameObject& object, const json& p) {
    CheckKnown(p, "AnimationStatePlayer", {"states"});
    auto& player = object.AddComponent<AnimationStatePlayer>();
    // Held by name: items() of a temporary would outlive it.
    const json states = p.value("states", json::object());
    // nlohmann::json keeps object keys sorted, so states are set in key order, not in the order
    // written. The clip must be a string; get throws on other types.
    for (const auto& [state, clip] : states.items()) {
        player.SetState(state, clip.get<std::string>());
    }
    return &player;
}

// Adapts AnimationClip::LoadFile to the loader signature; the request's file is all it uses.
Result<std::shared_ptr<AnimationClip>> LoadClip(const LoadRequest& r) {
    return AnimationClip::LoadFile(r.file);
}

} // namespace

void RegisterUiComponents() {
    // A loader registered earlier is kept, which also makes a second call skip this step.
    if (!Resources::HasLoader<AnimationClip>()) {
        Resources::RegisterLoader<AnimationClip>({".json", &LoadClip});
    }
    // The strings are the component names that makers are registered under; changing one breaks
    // layouts that use it.
    ComponentRegistry::Register("RectTransform", MakeRectTransform);
    ComponentRegistry::Register("Image", MakeImage);
    ComponentRegistry::Register("Text", MakeText);
    ComponentRegistry::Register("Button", MakeButton);
    ComponentRegistry::Register("Canvas", MakeCanvas);
    ComponentRegistry::Register("CanvasScaler", MakeCanvasScaler);
    ComponentRegistry::Register("CanvasGroup", MakeCanvasGroup);
    ComponentRegistry::Register("RectMask", MakeRectMask);
    ComponentRegistry::Register("ListView", MakeListView);
    ComponentRegistry::Register("ParticleSystem", MakeParticleSystem);
    ComponentRegistry::Register("Animation", MakeAnimation);
    ComponentRegistry::Register("AnimationStatePlayer", MakeStatePlayer);
}

} // namespace engine
