/*
 * Builds the object tree that code-made popups share and hands its parts to a BasePopup. Make
 * creates the root, the backdrop and the animated panel; Bind then copies the backdrop and player
 * into the popup and loads its two clips. The frame holds plain pointers into the tree, so it is
 * usable only while those objects exist. MakeButton adds buttons of the same tappable kind as the
 * backdrop.
 */
#include "game/popups/PopupFrame.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/popups/BasePopup.h"
#include "game/popups/TapButton.h"
#include "game/popups/UiParts.h"

namespace game {

PopupFrame PopupFrame::Make(const std::string& name, engine::Transform& canvas,
                            engine::Vec2 panelSize, const std::string& title) {
    PopupFrame frame;
    frame.root = &engine::GameObject::Create(name, &canvas, nullptr, false);
    auto& rootRect = frame.root->AddComponent<engine::RectTransform>();
    rootRect.StretchToParent();
    frame.root->AddComponent<engine::CanvasGroup>();

    auto& mask = ui::MakeRect("Mask", frame.root->transform(), {0, 0}, {1, 1});
    // Black at 0.6 opacity, which dims the screen behind without hiding it.
    ui::AddImage(mask, "Sprites/UI/backdrop", {0, 0, 0, 0.6f});
    frame.mask = &mask.gameObject().AddComponent<TapButton>();

    // Added after the mask, as its sibling, so the panel lies over the backdrop and the clips do
    // not move the dimming.
    auto& animRect = ui::MakeRect("Anim", frame.root->transform(), {0, 0}, {1, 1});
    animRect.gameObject().AddComponent<engine::CanvasGroup>();
    frame.anim = &animRect.gameObject().AddComponent<engine::Animation>();

    frame.container = &ui::Centered("Container", animRect.transform(), panelSize);
    ui::AddImage(*frame.container, "Sprites/UI/popup_panel");
    // The panel catches taps, so only the dimmed area around it counts as the backdrop.
    auto& header = ui::MakeRect("Header", frame.container->transform(), {0.5f, 1}, {0.5f, 1},
                                {640, 140}, {0, -10});
    // Both anchors sit at the middle of the panel's top edge, so the header stays 640 by 140
    // whatever panelSize is. It takes no taps itself.
    ui::AddImage(header, "Sprites/UI/popup_header").raycastTarget = false;
    auto& titleRect = ui::MakeRect("txt_title", header.transform(), {0, 0}, {1, 1});
    frame.title = &ui::AddText(titleRect, title, 56);
    return frame;
}

void PopupFrame::Bind(BasePopup& popup) const {
    popup.mask = mask;
    popup.anim = anim;
    popup.popupInAnimationClip = BasePopup::LoadClip(BasePopup::OPEN_CLIP);
    popup.popupOutAnimationClip = BasePopup::LoadClip(BasePopup::CLOSE_CLIP);
}

TapButton& MakeButton(engine::Transform& parent, const std::string& name, const std::string& sprite,
                      engine::Vec2 size, engine::Vec2 position, const std::string& label,
                      int labelSize) {
    auto& rect = ui::Centered(name, parent, size, position);
    ui::AddImage(rect, sprite);
    // An empty label, the default, creates no text child at all.
    if (!label.empty()) {
        auto& text = ui::MakeRect("Text", rect.transform(), {0, 0}, {1, 1});
        ui::AddText(text, label, labelSize);
    }
    return rect.gameObject().AddComponent<TapButton>();
}

} // namespace game
