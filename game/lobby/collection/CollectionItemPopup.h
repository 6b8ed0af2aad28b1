#pragma once

#include "engine/core/Tracked.h"
#include "game/popups/BasePopup.h"

#include <memory>

namespace engine {
class Image;
class Sprite;
class Text;
class Transform;
} // namespace engine

namespace kit {
class KitButton;
} // namespace kit

namespace game {

class CollectionItemData;

// A collected cat in detail: its name, description and icon on a normal or legendary ribbon.
// The close button and the backdrop close it. Layout "UI/CollectionItemPopup".
class CollectionItemPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "UI/CollectionItemPopup";
    static constexpr const char* RIBBON_NORMAL = "Sprites/UI/ribbon_normal";
    static constexpr const char* RIBBON_LEGEND = "Sprites/UI/ribbon_legend";

    engine::Ref<engine::Text> txt_name, txt_decs;
    engine::Ref<engine::Image> img_icon;
    engine::Ref<kit::KitButton> btn_close;
    engine::Ref<engine::Image> ribbon;
    std::shared_ptr<engine::Sprite> ribbonNormal, ribbonLegend;

    static CollectionItemPopup* Create(engine::Transform* parent = nullptr);

    using BasePopup::Show;
    void Show(const CollectionItemData& cat);

protected:
    void OnCreate() override;

private:
    void Fill(const CollectionItemData& cat);

    engine::Connection closeConnection;
};

} // namespace game
