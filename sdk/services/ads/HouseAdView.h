#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "sdk/services/ads/HouseAdCreatives.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class Image;
class Sprite;
class Text;
} // namespace engine

namespace sdk {

enum class HouseAdKind { Interstitial, Rewarded, AppOpen };

// What one full-screen showing needs. The picture is decoded before the show, so the card is on
// screen in the frame of the call.
struct HouseAdShowing {
    HouseAdKind kind = HouseAdKind::Interstitial;
    HouseAdCreative creative;
    std::shared_ptr<engine::Sprite> picture;
    double closeAfterSeconds = 3; // interstitial and app-open: when the close button appears
    double rewardSeconds = 15;    // rewarded: how long it must be watched
    std::function<void()> onClick;
    std::function<void()> onReward; // rewarded: watched to the end
    std::function<void()> onClose;  // the card has gone, for any reason
};

// Draws the house network's adverts over the game: a full-screen card on a canvas above every
// other, kept across scene loads, and a banner strip 160 canvas units high along the bottom.
// Counts in real time, and not while the app is in the background. Taps go to the buttons
// named "HouseAdCta", "HouseAdClose", "HouseAdKeepWatching", "HouseAdConfirmClose" and
// "HouseAdBanner".
class HouseAdView : public engine::Component {
public:
    static constexpr int SORTING_ORDER = 2000;
    static constexpr float BANNER_HEIGHT = 160;

    static constexpr const char* LAYOUT = "UI/HouseAds";

    // Builds the hidden view from its layout on a persistent object; null (with the problem
    // logged) when the layout cannot be read or lacks a part the view needs.
    static HouseAdView* Create();

    void ShowFullScreen(HouseAdShowing showing);
    bool IsFullScreenUp() const { return showing != nullptr; }
    // Takes the card down as the player's close would, without asking.
    void CloseFullScreen();
    HouseAdKind FullScreenKind() const;
    // Seconds left before the reward (rewarded adverts), rounded up.
    int RewardSecondsLeft() const;
    bool IsAskingToClose() const;

    void ShowBanner(const HouseAdCreative& creative, std::shared_ptr<engine::Sprite> picture,
                    std::function<void()> onClick);
    void HideBanner();
    bool IsBannerUp() const;

    // Called each frame with the real time step, before the view counts (the network ticks
    // through this).
    std::function<void(double)> onTick;

protected:
    void Update() override;

private:
    bool Bind();
    void OnCloseTapped();
    void KeepWatching();
    void Finish();
    void RefreshCountdown();

    std::unique_ptr<HouseAdShowing> showing;
    double elapsed = 0;
    bool rewarded = false;
    bool askedToClose = false;
    int shownSecondsLeft = -1;
    std::function<void()> bannerClick;
    std::vector<engine::Connection> clicks;

    engine::Ref<engine::GameObject> fullScreen, closeButton, confirm, countdown, banner;
    engine::Ref<engine::Image> picture, bannerPicture, accent;
    engine::Ref<engine::Text> advertiser, headline, cta, countdownText, bannerHeadline, bannerCta;
};

} // namespace sdk
