/*
 * Draws one cat as a locked or collected card and handles the tap on it. SetData stores the cat
 * and the select action and works out isUnlock from the player's collection; OnClick later relies
 * on those three and does not ask the collection again whether the cat is unlocked. Opening a
 * collected card also removes its "new" mark from the collection data, so the badge stays off when
 * the card is next filled.
 */
#include "game/lobby/collection/CollectionItemView.h"

#include "engine/core/GameObject.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/CatCollectionData.h"
#include "game/lobby/claim/IconNotify.h"
#include "game/lobby/collection/CollectionState.h"
#include "kit/gui/KitButton.h"
#include "kit/gui/KitTooltipManager.h"

namespace game {

void CollectionItemView::Awake() {
    engine::LayoutBinder bind(gameObject());
    bind.Bind(img_bg, "img_bg");
    bind.Bind(img_icon, "img_icon");
    bind.Bind(img_lockIcon, "img_lockIcon");
    lock_container = bind.Object("lock_container");
    unlock_container = bind.Object("unlock_container");
    bind.Bind(txt_name, "txt_name");
    if (bind.Bind(iconNotify, "iconNotify")) {
        // The badge object is handed over here because IconNotify does not look it up itself.
        iconNotify->notiIcon = bind.Object("notiIcon");
    }
    if (bind.Bind(button, "button")) {
        clickConnection = button->OnClicked.Subscribe([this] { OnClick(); });
    }
    itemConfig = CollectionState::Catalogue();
}

void CollectionItemView::SetData(const CollectionItemData* cat, CollectionTabType tab,
                                 std::function<void(const CollectionItemData&)> select) {
    // Both are stored even for a null cat, so a reused card does not keep the previous cat, and
    // OnClick ignores it.
    onSelect = std::move(select);
    data = cat;
    gameObject().SetActive(cat != nullptr);
    if (!cat) {
        return;
    }
    ShowIcon(*cat);
    bool legendTab = tab == CollectionTabType::LegendaryCats;
    if (img_bg) {
        img_bg->sprite = legendTab ? sp_bg2 : sp_bg1;
    }
    if (img_lockIcon) {
        img_lockIcon->sprite = legendTab ? sp_lockIcon2 : sp_lockIcon1;
    }
    if (button) {
        if (auto* image = button->gameObject().GetComponent<engine::Image>()) {
            image->color = legendTab ? btn_color2 : btn_color1;
        }
    }
    const CatCollectionData* collection = CatCollectionData::Instance();
    // Without collection data the card counts as locked and, further down, shows no badge.
    isUnlock = collection && collection->IsUnlock(cat->ID(), cat->Legend());
    if (unlock_container) {
        unlock_container->SetActive(isUnlock);
    }
    if (lock_container) {
        lock_container->SetActive(!isUnlock);
    }
    if (txt_name) {
        txt_name->text = isUnlock ? cat->Name() : LOCKED_NAME;
    }
    if (iconNotify) {
        iconNotify->SetEnableIcon(collection && collection->IsShouldNotifyCat(cat->ID()));
    }
}

// A cat without a sprite at its path keeps the icon's last size, with no sprite on it.
void CollectionItemView::ShowIcon(const CollectionItemData& cat) {
    if (!img_icon) {
        return;
    }
    img_icon->sprite = engine::ReadSpriteReference(cat.Icon());
    if (img_icon->sprite) {
        img_icon->SetNativeSize();
    }
}

void CollectionItemView::OnClick() {
    if (!data) {
        return;
    }
    // A locked card only shows the tooltip; the select action is not called and the mark for a new
    // cat stays.
    if (!isUnlock) {
        if (auto* tooltips = kit::KitTooltipManager::Instance()) {
            tooltips->Show(LOCKED_TOOLTIP, TOOLTIP_SECONDS, engine::Ease::Linear);
        }
        return;
    }
    if (onSelect) {
        onSelect(*data);
    }
    // The mark is removed from the data as well as from the card, since SetData reads the data
    // again on the next reload.
    if (CatCollectionData* collection = CatCollectionData::Instance()) {
        collection->RemoveNotifyCatId(data->ID());
    }
    if (iconNotify) {
        iconNotify->SetEnableIcon(false);
    }
}

} // namespace game
