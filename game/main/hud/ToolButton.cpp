/*
 * Switches a booster badge between its stock, advert and infinity looks by turning child objects
 * on and off. The number comes from the virtual GetNumTool, so subclasses supply only their stock,
 * and nothing refreshes by itself: callers run SetStatus after the stock changes.
 */
#include "game/main/hud/ToolButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"

namespace game {

ToolButton::~ToolButton() = default;

void ToolButton::Awake() {
    engine::LayoutBinder bind(gameObject());
    quantityContainer = bind.Object("quantityContainer");
    adContainer = bind.Object("adContainer");
    bind.Bind(txtQuantity, "txtQuantity");
    // The infinity sign is optional: look it up without reporting its absence.
    if (engine::GameObject* sign = engine::LayoutBinder::Find(gameObject(), "infinity")) {
        infinity = sign->GetComponent<engine::Image>();
    }
}

void ToolButton::SetStatus() {
    // Hidden first, so a badge that was free returns to showing its cost.
    if (infinity) {
        infinity->gameObject().SetActive(false);
    }
    // Exactly one container shows: a stock of 3 gives the quantity, 0 or less the advert sign.
    int n = GetNumTool();
    if (quantityContainer) {
        quantityContainer->SetActive(n > 0);
    }
    if (adContainer) {
        adContainer->SetActive(n <= 0);
    }
    SetQuantity();
}

// Rewrites the text alone; when the stock crosses zero, SetStatus is needed to swap the
// containers.
void ToolButton::SetQuantity() {
    int n = GetNumTool();
    if (txtQuantity) {
        txtQuantity->text = n > 0 ? "x" + std::to_string(n) : std::string();
    }
}

// Ignores the stock, and the look lasts until the next SetStatus.
void ToolButton::SetInfinity() {
    if (infinity) {
        infinity->gameObject().SetActive(true);
    }
    if (quantityContainer) {
        quantityContainer->SetActive(false);
    }
    if (adContainer) {
        adContainer->SetActive(false);
    }
}

void ToolButton::Hide() {
    gameObject().SetActive(false);
}

} // namespace game
