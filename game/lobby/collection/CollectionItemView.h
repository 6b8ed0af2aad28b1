#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "game/lobby/collection/CollectionTabType.h"

#include <functional>
#include <memory>

namespace engine {
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine

namespace kit {
class KitButton;
} // namespace kit

namespace game {

class CollectionItemConfig;
class CollectionItemData;
class IconNotify;

// One card of the collection grid: the cat's icon on the tab's background, its name once
// collected ("..." and a lock before), and a badge while the cat is new. A tap on a collected
// card opens it (and clears the badge); a tap on a locked one says to keep playing. The tab's
// sprites and tints are set in the layout.
class CollectionItemView : public engine::Component {
public:
    static constexpr const char* LOCKED_NAME = "...";
    static constexpr const char* LOCKED_TOOLTIP = "Keep playing to unlock!";
    static constexpr double TOOLTIP_SECONDS = 3;

    std::shared_ptr<engine::Sprite> sp_bg1, sp_bg2;
    engine::Ref<engine::Image> img_bg;
    engine::Ref<engine::Image> img_icon;
    std::shared_ptr<engine::Sprite> sp_lockIcon1, sp_lockIcon2;
    engine::Ref<engine::Image> img_lockIcon;
    engine::Ref<engine::GameObject> lock_container;
    engine::Ref<engine::GameObject> unlock_container;
    engine::Color btn_color1{1, 1, 1, 1};
    engine::Color btn_color2{1, 1, 1, 1};
    engine::Ref<kit::KitButton> button;
    engine::Ref<engine::Text> txt_name;
    engine::Ref<IconNotify> iconNotify;
    // The cat shown; it lives in the catalogue, which outlives every screen.
    const CollectionItemData* data = nullptr;
    std::function<void(const CollectionItemData&)> onSelect;
    const CollectionItemConfig* itemConfig = nullptr;
    bool isUnlock = false;

    // Shows `cat` as a card of `tab`; a null cat hides the card.
    void SetData(const CollectionItemData* cat, CollectionTabType tab,
                 std::function<void(const CollectionItemData&)> select);
    // The card's tap.
    void OnClick();

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    void ShowIcon(const CollectionItemData& cat);

    engine::Connection clickConnection;
};

} // namespace game
