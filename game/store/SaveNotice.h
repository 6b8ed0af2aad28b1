#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace kit {
class KitButton;
}

namespace game {

// What the player is told about the saved game, above every screen and across scene loads
// (layout "UI/SaveNotice"):
// - the start-up notice (a damaged save and what was kept, progress that will not be saved) in
//   a popup with an OK button, once;
// - a banner for a few seconds whenever saving starts to fail, while the failed save is retried
//   every few seconds, so a win is not lost to a backup tool holding the file for a moment.
class SaveNotice : public engine::Component {
public:
    static constexpr const char* LAYOUT = "UI/SaveNotice";
    static constexpr double RETRY_SECONDS = 5;
    static constexpr double BANNER_SECONDS = 6;

    static SaveNotice* Instance();
    // Builds the overlay from its layout, kept across scene loads; null (logged) when the layout
    // cannot be read.
    static SaveNotice* Create();
    ~SaveNotice() override;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> txt_notice;
    engine::Ref<kit::KitButton> btn_ok;
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::Text> txt_banner;

    bool PopupShown() const;
    bool BannerShown() const;
    // Closes the popup (its OK button).
    void ClosePopup();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Bind();
    void ShowBanner(const std::string& problem);

    std::string lastProblem;
    double bannerUntil = 0;
    double nextRetry = 0;
    engine::Connection okConnection;
};

} // namespace game
