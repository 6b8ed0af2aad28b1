/*
 * Fills a popup with one cat's icon, texts and ribbon, opens it, and raises OnClosed once it has
 * closed. OnCreate binds the widgets and loads both ribbon sprites up front, so Show only has to
 * pick one. Showing a cat goes through the overload that takes the item, which fills the widgets
 * and then calls the plain Show for the opening and its sound.
 */
#include "game/lobby/claim/ClaimRewardPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/CollectionItemData.h"
#include "kit/gui/KitButton.h"

namespace game {
namespace {

ClaimRewardPopup* instance = nullptr;

} // namespace

ClaimRewardPopup::~ClaimRewardPopup() {
    // A popup that has since been replaced as the registered one must not clear its successor's
    // pointer.
    if (instance == this) {
        instance = nullptr;
    }
}

ClaimRewardPopup* ClaimRewardPopup::Instance() {
    if (!instance) {
        instance = engine::Engine::Current().Scenes().FindFirstObjectOfType<ClaimRewardPopup>(true);
    }
    return instance;
}

ClaimRewardPopup* ClaimRewardPopup::Create(engine::Transform* parent) {
    return BasePopup::Create<ClaimRewardPopup>(LAYOUT, parent);
}

// Replaces the base set-up: the backdrop is left without a handler.
void ClaimRewardPopup::OnCreate() {
    engine::LayoutBinder bind(gameObject());
    bind.Bind(img_icon, "img_icon");
    bind.Bind(txt_name, "txt_name");
    bind.Bind(txt_decs, "txt_decs");
    bind.Bind(ribbon, "ribbon");
    ribbonNormal = engine::ReadSpriteReference(RIBBON_NORMAL);
    ribbonLegend = engine::ReadSpriteReference(RIBBON_LEGEND);
    if (bind.Bind(btn_claim, "btn_claim")) {
        claimConnection = btn_claim->OnClicked.Subscribe([this] { Hide(); });
    }
    instance = this;
}

void ClaimRewardPopup::Show(const CollectionItemData& cat) {
    if (img_icon) {
        img_icon->sprite = engine::ReadSpriteReference(cat.Icon());
        // The size is taken from the sprite, so it has to be assigned first.
        img_icon->SetNativeSize();
    }
    if (txt_name) {
        txt_name->text = cat.Name();
    }
    if (txt_decs) {
        txt_decs->text = cat.Desc();
    }
    if (ribbon) {
        ribbon->sprite = cat.Legend() ? ribbonLegend : ribbonNormal;
    }
    Show();
}

void ClaimRewardPopup::Show() {
    BasePopup::Show();
    // The sound is timed against the opening: with an opening of 0.5 s it would come at 0.4 s.
    CueSoundAfter("ShowPopupClaimPetSfx", 0.8 * OpenDuration());
}

void ClaimRewardPopup::Hide(std::function<void()> onFinish) {
    // The caller's onFinish comes first, then the subscribers of OnClosed.
    BasePopup::Hide([this, onFinish = std::move(onFinish)] {
        if (onFinish) {
            onFinish();
        }
        OnClosed.Raise();
    });
}

} // namespace game
