/*
 * Shows messages by copying a hidden template, so several tooltips can be on screen while the
 * template stays untouched. Create builds the canvas, the template and the manager; Show checks
 * the time limit, makes a copy, activates it and lets it run and remove itself. The current
 * manager is reachable through a static slot filled by the constructor. A repeating check gives
 * the canvas a camera when it has none.
 */
#include "kit/gui/KitTooltipManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/space/Camera.h"
#include "engine/tween/TweenTo.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/gui/KitTooltip.h"

namespace kit {
namespace {

KitTooltipManager*& Slot() {
    static KitTooltipManager* instance = nullptr;
    return instance;
}

constexpr double CAMERA_CHECK_SECONDS = 2;

} // namespace

KitTooltipManager::KitTooltipManager() {
    // The manager constructed last takes the slot, even if an earlier one still lives.
    Slot() = this;
}

KitTooltipManager::~KitTooltipManager() {
    // An older manager that goes after a newer one was made must not empty the newer one's slot.
    if (Slot() == this) {
        Slot() = nullptr;
    }
}

KitTooltipManager* KitTooltipManager::Instance() {
    return Slot();
}

KitTooltipManager& KitTooltipManager::Create() {
    auto& root = engine::GameObject::Create("KitTooltipManager");
    engine::GameObject::DontDestroyOnLoad(root);
    auto& canvas = root.AddComponent<engine::Canvas>();
    // A high order, meant to draw the messages over canvases with lower values.
    canvas.sortingOrder = 1000;
    root.AddComponent<engine::RectTransform>();
    auto& manager = root.AddComponent<KitTooltipManager>();
    manager.canvas = &canvas;

    auto& tip = engine::GameObject::Create("Tooltip", &root.transform());
    auto& rect = tip.AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = {900, 110};
    auto& back = tip.AddComponent<engine::Image>();
    back.color = {0, 0, 0, 0.75f};
    // The background must not catch the pointer, or a message would block taps on what lies under
    // it.
    back.raycastTarget = false;
    auto& label = engine::GameObject::Create("Text", &tip.transform());
    label.AddComponent<engine::RectTransform>().StretchToParent();
    auto& text = label.AddComponent<engine::Text>();
    text.fontSize = 48;
    auto& tooltip = tip.AddComponent<KitTooltip>();
    tooltip.txtTooltip = &text;
    manager.kitTooltip = &tooltip;
    tip.SetActive(false);
    return manager;
}

void KitTooltipManager::Start() {
    // Also covers a template that was assigned by hand instead of built by Create.
    if (kitTooltip) {
        kitTooltip->gameObject().SetActive(false);
    }
    // A camera canvas loses its camera with each scene; hand it the new main camera.
    engine::Ref<KitTooltipManager> self(this);
    // Repeats without end. The tracked reference lets the callback do nothing once the manager is
    // gone, and a camera that is still alive is left in place.
    engine::DelayedCall(CAMERA_CHECK_SECONDS,
                        [self] {
                            if (self && self->canvas && !self->canvas->worldCamera) {
                                self->canvas->worldCamera = engine::Camera::main();
                            }
                        })
        .SetLoops(-1)
        .SetTarget(*this);
}

void KitTooltipManager::Show(const std::string& content, double duration, engine::Ease) {
    double now = engine::Time::time();
    if (now < lastTimeShowTooltip) {
        return;
    }
    // Holds the earliest time for the next tooltip: one shown at 5.0 sets 6.0, so a request at 5.5
    // is dropped and one at 6.0 passes. It is set before the copy is made, so a request that finds
    // no template uses up the second too.
    lastTimeShowTooltip = now + MIN_SECONDS_BETWEEN;
    KitTooltip* copy = CopyTemplate();
    if (!copy) {
        return;
    }
    copy->gameObject().SetActive(true);
    copy->Begin(content, duration);
    last = copy;
}

// Rebuilds the template field by field and returns null if it is gone. A property not listed here
// does not reach the copy, so a new look setting on the template must be added below. The message
// text is left out because Begin sets it.
KitTooltip* KitTooltipManager::CopyTemplate() {
    const KitTooltip* source = kitTooltip.Get();
    if (!source) {
        return nullptr;
    }
    engine::GameObject& from = source->gameObject();
    engine::Transform* parent = from.transform().parent();
    auto& tip = engine::GameObject::Create(from.name(), parent, nullptr, false);
    if (auto* rect = from.GetComponent<engine::RectTransform>()) {
        auto& to = tip.AddComponent<engine::RectTransform>();
        to.anchorMin = rect->anchorMin;
        to.anchorMax = rect->anchorMax;
        to.pivot = rect->pivot;
        to.anchoredPosition = rect->anchoredPosition;
        to.sizeDelta = rect->sizeDelta;
    }
    if (auto* image = from.GetComponent<engine::Image>()) {
        auto& to = tip.AddComponent<engine::Image>();
        to.sprite = image->sprite;
        to.color = image->color;
        to.raycastTarget = image->raycastTarget;
    }
    auto& tooltip = tip.AddComponent<KitTooltip>();
    if (const engine::Text* text = source->txtTooltip.Get()) {
        auto& label = engine::GameObject::Create("Text", &tip.transform());
        // The copy's label fills its parent whatever layout the template's label has.
        label.AddComponent<engine::RectTransform>().StretchToParent();
        auto& to = label.AddComponent<engine::Text>();
        to.font = text->font;
        to.fontSize = text->fontSize;
        to.color = text->color;
        to.alignH = text->alignH;
        to.alignV = text->alignV;
        tooltip.txtTooltip = &to;
    }
    return &tooltip;
}

} // namespace kit
