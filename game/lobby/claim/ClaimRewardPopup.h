#pragma once

#include "engine/core/Event.h"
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

// Announces a completed cat: its icon, name and description on a normal or legendary ribbon.
// Only the claim button closes it; the backdrop takes no taps. Layout "UI/ClaimRewardPopup".
class ClaimRewardPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "UI/ClaimRewardPopup";
    static constexpr const char* RIBBON_NORMAL = "Sprites/UI/ribbon_normal";
    static constexpr const char* RIBBON_LEGEND = "Sprites/UI/ribbon_legend";

    engine::Ref<engine::Image> img_icon;
    engine::Ref<engine::Text> txt_name, txt_decs;
    engine::Ref<kit::KitButton> btn_claim;
    engine::Ref<engine::Image> ribbon;
    std::shared_ptr<engine::Sprite> ribbonNormal, ribbonLegend;
    // Raised after every close; subscribers stay.
    engine::Event<ClaimRewardPopup> OnClosed;

    ~ClaimRewardPopup() override;
    static ClaimRewardPopup* Instance();
    static ClaimRewardPopup* Create(engine::Transform* parent = nullptr);

    void Show(const CollectionItemData& cat);
    void Show() override;
    void Hide(std::function<void()> onFinish = {}) override;

protected:
    void OnCreate() override;

private:
    engine::Connection claimConnection;
};

} // namespace game
