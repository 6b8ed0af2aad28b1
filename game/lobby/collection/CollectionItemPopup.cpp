/*
 * Shows the details of one cat in a popup. OnCreate binds the widgets and loads both ribbon
 * sprites once; after that, Show with an item fills the widgets through Fill before the base class
 * opens the popup, so the old cat is not seen during the opening. A widget the layout lacks is
 * skipped.
 */
#include "game/lobby/collection/CollectionItemPopup.h"

#include "engine/core/GameObject.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"
#include "game/config/CollectionItemData.h"
#include "kit/gui/KitButton.h"

namespace game {

CollectionItemPopup* CollectionItemPopup::Create(engine::Transform* parent) {
    return BasePopup::Create<CollectionItemPopup>(LAYOUT, parent);
}

void CollectionItemPopup::OnCreate() {
    BasePopup::OnCreate();
    engine::LayoutBinder bind(gameObject());
    bind.Bind(txt_name, "txt_name");
    bind.Bind(txt_decs, "txt_decs");
    bind.Bind(img_icon, "img_icon");
    bind.Bind(ribbon, "ribbon");
    ribbonNormal = engine::ReadSpriteReference(RIBBON_NORMAL);
    ribbonLegend = engine::ReadSpriteReference(RIBBON_LEGEND);
    if (bind.Bind(btn_close, "btn_close")) {
        closeConnection = btn_close->OnClicked.Subscribe([this] { Hide(); });
    }
}

void CollectionItemPopup::Show(const CollectionItemData& cat) {
    Fill(cat);
    Show();
}

void CollectionItemPopup::Fill(const CollectionItemData& cat) {
    if (txt_name) {
        txt_name->text = cat.Name();
    }
    if (txt_decs) {
        txt_decs->text = cat.Desc();
    }
    if (img_icon) {
        img_icon->sprite = engine::ReadSpriteReference(cat.Icon());
        // Without a sprite there is no native size to take, so the icon keeps the size it had.
        if (img_icon->sprite) {
            img_icon->SetNativeSize();
        }
    }
    if (ribbon) {
        ribbon->sprite = cat.Legend() ? ribbonLegend : ribbonNormal;
    }
}

} // namespace game
