/*
 * Turns JSON text into curves and events, and poses an object tree from the curves at a given
 * time. Parsing rejects bad input as a whole and sorts keys and events by time, which the key
 * search in Evaluate depends on. Sampling finds each curve's target by path, evaluates three
 * floats and writes them to the property the curve names. It keeps no position of its own; the
 * caller supplies the time.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace {

using json = nlohmann::json;

// Names are matched exactly, and an unknown one fails the whole clip. A new property needs a row
// here and a case in Apply.
const std::map<std::string, AnimatedProperty> PROPERTIES = {
    {"localPosition", AnimatedProperty::LocalPosition},
    {"anchoredPosition", AnimatedProperty::AnchoredPosition},
    {"scale", AnimatedProperty::Scale},
    {"rotation", AnimatedProperty::Rotation},
    {"alpha", AnimatedProperty::Alpha},
    {"active", AnimatedProperty::Active}};

// A new ease needs a row here and a case in AnimationClip::Ease.
const std::map<std::string, KeyEase> EASES = {
    {"linear", KeyEase::Linear},       {"step", KeyEase::Step},
    {"inQuad", KeyEase::InQuad},       {"outQuad", KeyEase::OutQuad},
    {"inOutQuad", KeyEase::InOutQuad}, {"inCubic", KeyEase::InCubic},
    {"outCubic", KeyEase::OutCubic},   {"inOutCubic", KeyEase::InOutCubic},
    {"inSine", KeyEase::InSine},       {"outSine", KeyEase::OutSine},
    {"inOutSine", KeyEase::InOutSine}, {"outBack", KeyEase::OutBack}};

// Accepts an array, a boolean or a number as the value. Components that are not given stay 0, so a
// scale of [2, 2] has a z of 0, and those past the third are ignored. A missing "t" or "v" throws,
// which Parse turns into a failure.
AnimationKey ParseKey(const json& k) {
    AnimationKey key;
    key.time = k.at("t").get<double>();
    const json& v = k.at("v");
    if (v.is_array()) {
        for (std::size_t i = 0; i < v.size() && i < 3; ++i) {
            key.value[i] = v[i].get<float>();
        }
    } else if (v.is_boolean()) {
        key.value[0] = v.get<bool>() ? 1.0f : 0.0f;
    } else {
        key.value[0] = v.get<float>();
    }
    if (k.contains("ease")) {
        auto e = EASES.find(k["ease"].get<std::string>());
        if (e == EASES.end()) {
            throw std::runtime_error("unknown ease " + k["ease"].dump());
        }
        key.ease = e->second;
    }
    return key;
}

AnimationCurve ParseCurve(const json& c) {
    AnimationCurve curve;
    curve.path = c.value("path", "");
    auto p = PROPERTIES.find(c.at("property").get<std::string>());
    if (p == PROPERTIES.end()) {
        throw std::runtime_error("unknown property " + c["property"].dump());
    }
    curve.property = p->second;
    for (const json& k : c.at("keys")) {
        curve.keys.push_back(ParseKey(k));
    }
    // The sort is stable so that two keys at the same time keep their file order. That allows a
    // jump: the curve runs up to the first of them and goes on from the second.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    // Parse and Evaluate take the first or last key without checking, so a curve must have at
    // least one.
    if (curve.keys.empty()) {
        throw std::runtime_error("curve without keys");
    }
    return curve;
}

// Blends the two keys around the time, using the ease of the later one. With value 0 at time 0 and
// 10 at time 2, time 0.5 gives t 0.25, so 2.5 when linear and 0.625 with InQuad.
void Evaluate(const AnimationCurve& curve, double time, float out[3]) {
    const auto& keys = curve.keys;
    // Finds the first key strictly later than the time, so a time exactly on a key starts from
    // that key's value.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](double t, const AnimationKey& k) { return t < k.time; });
    // Before the first key and from the last key on, the value is held rather than extrapolated.
    if (next == keys.begin() || next == keys.end()) {
        const AnimationKey& k = next == keys.begin() ? keys.front() : keys.back();
        std::copy(k.value, k.value + 3, out);
        return;
    }
    const AnimationKey& a = *(next - 1);
    const AnimationKey& b = *next;
    double span = b.time - a.time;
    float t = span > 0 ? static_cast<float>((time - a.time) / span) : 1.0f;
    float e = AnimationClip::Ease(b.ease, t);
    for (int i = 0; i < 3; ++i) {
        out[i] = Lerp(a.value[i], b.value[i], e);
    }
}

// Writes to one component only, the first found in this order: a CanvasGroup takes precedence over
// a graphic on the same object. With none of the three nothing happens.
void SetAlpha(GameObject& object, float alpha) {
    if (auto* group = object.GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
    } else if (auto* graphic = object.GetComponent<Graphic>()) {
        graphic->color.a = alpha;
    } else if (auto* sprite = object.GetComponent<SpriteRenderer>()) {
        sprite->color.a = alpha;
    }
}

void Apply(const AnimationCurve& curve, GameObject& target, const float v[3]) {
    Transform& t = target.transform();
    switch (curve.property) {
    case AnimatedProperty::LocalPosition:
        t.SetLocalPosition({v[0], v[1], v[2]});
        break;
    case AnimatedProperty::AnchoredPosition:
        if (auto* rt = target.GetComponent<RectTransform>()) {
            rt->anchoredPosition = {v[0], v[1]};
        }
        break;
    case AnimatedProperty::Scale:
        t.SetLocalScale({v[0], v[1], v[2]});
        break;
    // Angles are blended as plain numbers, so keys of 350 and 10 turn back through 180 instead of
    // taking the short way.
    case AnimatedProperty::Rotation:
        t.SetLocalRotation(v[0]);
        break;
    case AnimatedProperty::Alpha:
        SetAlpha(target, v[0]);
        break;
    case AnimatedProperty::Active:
        // Booleans arrive as 0 or 1 and are blended like other values. With a linear ease the
        // switch therefore comes midway between two keys; a step ease puts it on the later key.
        target.SetActive(v[0] >= 0.5f);
        break;
    }
}

} // namespace

float AnimationClip::Ease(KeyEase ease, float t) {
    constexpr float PI = 3.14159265358979f;
    // Callers may pass a t outside 0..1; it is treated as the nearer end.
    t = Clamp01(t);
    switch (ease) {
    case KeyEase::Linear:
        return t;
    case KeyEase::Step:
        return t < 1 ? 0.0f : 1.0f;
    case KeyEase::InQuad:
        return t * t;
    case KeyEase::OutQuad:
        return t * (2 - t);
    case KeyEase::InOutQuad:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case KeyEase::InCubic:
        return t * t * t;
    case KeyEase::OutCubic:
        return 1 - (1 - t) * (1 - t) * (1 - t);
    case KeyEase::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
    case KeyEase::InSine:
        return 1 - std::cos(t * PI / 2);
    case KeyEase::OutSine:
        return std::sin(t * PI / 2);
    case KeyEase::InOutSine:
        return (1 - std::cos(t * PI)) / 2;
    // Overshoots before settling: at t 0.5 the result is about 1.088, so blended values go past
    // the later key.
    case KeyEase::OutBack: {
        constexpr float S = 1.70158f;
        float u = t - 1;
        return 1 + u * u * ((S + 1) * u + S);
    }
    }
    return t;
}

Result<std::shared_ptr<AnimationClip>> AnimationClip::Parse(const std::string& text) {
    using R = Result<std::shared_ptr<AnimationClip>>;
    try {
        json j = json::parse(text);
        auto clip = std::make_shared<AnimationClip>();
        clip->name = j.value("name", "");
        clip->loop = j.value("loop", false);
        double last = 0;
        for (const json& c : j.value("curves", json::array())) {
            clip->curves.push_back(ParseCurve(c));
            // The keys are already sorted, so the last one has the curve's greatest time.
            last = std::max(last, clip->curves.back().keys.back().time);
        }
        for (const json& e : j.value("events", json::array())) {
            AnimationEventInfo info;
            info.time = e.at("t").get<double>();
            info.name = e.at("name").get<std::string>();
            info.stringParameter = e.value("string", "");
            info.floatParameter = e.value("float", 0.0f);
            last = std::max(last, info.time);
            clip->events.push_back(std::move(info));
        }
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        // A length given in the file wins even when it is shorter than the last key or event; a
        // negative one becomes 0.
        clip->length = std::max(j.value("length", last), 0.0);
        return clip;
    } catch (const std::exception& e) {
        return R::Fail(std::string("animation clip: ") + e.what());
    }
}

Result<std::shared_ptr<AnimationClip>> AnimationClip::LoadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        return Result<std::shared_ptr<AnimationClip>>::Fail("cannot open " + path.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    auto clip = Parse(text.str());
    if (!clip) {
        return Result<std::shared_ptr<AnimationClip>>::Fail(path.string() + ": " + clip.Error());
    }
    // Animation looks clips up by name, so an unnamed clip takes its file name without the
    // extension: Cat_Out.json becomes Cat_Out.
    if (clip.Value()->name.empty()) {
        clip.Value()->name = path.stem().string();
    }
    return clip;
}

// Curves are applied in file order, so when two drive the same property of the same object the
// later one wins. Properties without a curve keep their values.
void AnimationClip::Sample(GameObject& root, double time) const {
    for (const AnimationCurve& curve : curves) {
        Transform* t = curve.path.empty() ? &root.transform() : root.transform().Find(curve.path);
        if (!t) {
            continue; // a missing child is skipped, as authored clips may outlive a layout
        }
        float v[3];
        Evaluate(curve, time, v);
        Apply(curve, t->gameObject(), v);
    }
}

} // namespace engine
