/*
 * Converts the screen size into canvas units and gathers the canvases that head a UI tree. rect()
 * divides the screen by scaleFactor(), so the factor has to stay above zero. Collection walks the
 * active scene and then the persistent one, and sorts the result last.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void CollectIn(GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy()) {
        return;
    }
    if (auto* c = object.GetComponent<Canvas>(); c && c->enabled()) {
        out.push_back(c);
        return; // canvases below belong to this one
    }
    Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        CollectIn(t.GetChild(i)->gameObject(), out);
    }
}

void CollectScene(Scene& scene, std::vector<Canvas*>& out) {
    for (int i = 0; i < scene.rootCount(); ++i) {
        CollectIn(scene.GetRoot(i), out);
    }
}

} // namespace

void Canvas::Awake() {
    Engine::Current().System<EventSystem>();
}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) {
        return constantScaleFactor > 0 ? constantScaleFactor : 1;
    }
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The logarithms below need positive ratios; a factor of 1 also keeps the division in rect()
    // valid.
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        return 1;
    }
    float match = Clamp01(matchWidthOrHeight);
    // With a 1080x1920 reference and a 2160x1920 screen the logs are 1 and 0, so a match of 0.5
    // gives 2^0.5, about 1.41.
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    return std::exp2(Lerp(logW, logH, match));
}

Rect Canvas::rect() const {
    float s = scaleFactor();
    return {0, 0, static_cast<float>(Screen::width()) / s,
            static_cast<float>(Screen::height()) / s};
}

bool Canvas::IsRootCanvas() const {
    for (Transform* p = transform().parent(); p; p = p->parent()) {
        if (p->gameObject().GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

void Canvas::CollectRootCanvases(std::vector<Canvas*>& out) {
    // Cleared before the engine check, so a reused vector comes back empty when no engine is
    // running.
    out.clear();
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        return;
    }
    CollectScene(engine->Scenes().ActiveScene(), out);
    CollectScene(engine->Scenes().PersistentScene(), out);
    // The sort must be stable: canvases with equal sorting orders keep the order they were
    // collected in.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
}

} // namespace engine
