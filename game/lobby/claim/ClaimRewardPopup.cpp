#include "game/lobby/claim/ClaimRewardPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/config/CollectionItemData.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/TapButton.h"
#include "game/popups/UiParts.h"

namespace game {
namespace {

ClaimRewardPopup* instance = nullptr;

constexpr engine::Color BROWN{0.45f, 0.25f, 0.12f, 1};

} // namespace

ClaimRewardPopup::~ClaimRewardPopup() {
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

ClaimRewardPopup& ClaimRewardPopup::Create(engine::Transform& canvas) {
    PopupFrame frame = PopupFrame::Make("ClaimRewardPopup", canvas, {840, 1000}, "New cat!");
    auto& popup = frame.root->AddComponent<ClaimRewardPopup>();
    frame.Bind(popup);
    engine::Transform& panel = frame.container->transform();
    popup.img_icon = &ui::AddImage(ui::Centered("img_icon", panel, {420, 420}, {0, 170}), "");
    popup.ribbonNormal = ui::LoadSprite("Sprites/UI/ribbon_normal");
    popup.ribbonLegend = ui::LoadSprite("Sprites/UI/ribbon_legend");
    auto& ribbonRect = ui::Centered("ribbon", panel, {620, 180}, {0, -90});
    popup.ribbon = &ui::AddImage(ribbonRect, "");
    auto& name = ui::MakeRect("txt_name", ribbonRect.transform(), {0, 0.2f}, {1, 0.85f});
    popup.txt_name = &ui::AddText(name, "", 54);
    auto& desc = ui::Centered("txt_decs", panel, {700, 150}, {0, -250});
    popup.txt_decs = &ui::AddText(desc, "", 36, BROWN, false);
    popup.btn_claim = &MakeButton(panel, "btn_claim", "Sprites/UI/button_green", {360, 130},
                                  {0, -400}, "Claim", 52);
    return popup;
}

// Replaces the base set-up: the backdrop is left without a handler.
void ClaimRewardPopup::OnCreate() {
    if (btn_claim) {
        claimConnection = btn_claim->onClick.Subscribe([this] { Hide(); });
    }
    instance = this;
}

void ClaimRewardPopup::Show(const CollectionItemData& cat) {
    if (img_icon) {
        img_icon->sprite = ui::LoadSprite(cat.Icon());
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
    CueSoundAfter("ShowPopupClaimPetSfx", 0.8 * OpenDuration());
}

void ClaimRewardPopup::Hide(std::function<void()> onFinish) {
    BasePopup::Hide([this, onFinish = std::move(onFinish)] {
        if (onFinish) {
            onFinish();
        }
        OnClosed.Raise();
    });
}

} // namespace game
