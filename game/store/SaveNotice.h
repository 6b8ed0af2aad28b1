#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

namespace game {

// What the player is told about the saved game, above every screen and across scene loads:
// - the start-up notice (a damaged save and what was kept, progress that will not be saved) in
//   a popup with an OK button, once;
// - a banner for a few seconds whenever saving starts to fail, while the failed save is retried
//   every few seconds, so a win is not lost to a backup tool holding the file for a moment.
class SaveNotice : public engine::Component {
public:
    static constexpr double RETRY_SECONDS = 5;
    static constexpr double BANNER_SECONDS = 6;

    static SaveNotice* Instance();
    // Builds the overlay, kept across scene loads.
    static SaveNotice& Create();
    ~SaveNotice() override;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> txtNotice;
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::Text> txtBanner;

    bool PopupShown() const;
    bool BannerShown() const;
    // Closes the popup (its OK button).
    void ClosePopup();

protected:
    void Start() override;
    void Update() override;

private:
    void ShowBanner(const std::string& problem);

    std::string lastProblem;
    double bannerUntil = 0;
    double nextRetry = 0;
};

} // namespace game
