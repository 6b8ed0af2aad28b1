/*
 * Puts one full-screen advert card and one banner strip on screen from a layout, and times the
 * card. ShowFullScreen moves the request into `showing`, which also serves as the flag that a card
 * is up. Update then adds real time to `elapsed`, granting the reward or revealing the close
 * button when it is due. Taps and replacements take the card down through Finish, which empties
 * `showing` before it reports the close. The show methods use the bound widgets without checking
 * them, so a view is usable only after Bind has succeeded.
 */
#include "sdk/services/ads/HouseAdView.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/AppEvents.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace sdk {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Turns "#rrggbb" into a colour with each channel divided by 255, so "#ff8000" gives about (1,
// 0.502, 0). Text of another length or without the "#" keeps the default set here, and if parsing
// stops at a bad digit the channels not yet read keep theirs.
Color Hex(const std::string& text) {
    unsigned r = 0x3f, g = 0x7f, b = 0xbf;
    if (text.size() == 7 && text[0] == '#') {
        std::sscanf(text.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
    }
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

} // namespace

HouseAdView* HouseAdView::Create() {
    GameObject* root = engine::Layout::Instantiate(LAYOUT);
    if (!root) {
        return nullptr; // the layout's problem is logged
    }
    GameObject::DontDestroyOnLoad(*root);
    auto& view = root->AddComponent<HouseAdView>();
    // A view that is missing a part is destroyed at once with its whole object, so no half-bound
    // view stays behind on the persistent root.
    if (!view.Bind()) {
        GameObject::DestroyImmediate(root);
        return nullptr;
    }
    return &view;
}

bool HouseAdView::Bind() {
    engine::LayoutBinder bind(gameObject());
    fullScreen = bind.Object("HouseAdFullScreen");
    closeButton = bind.Object("Card/HouseAdClose");
    confirm = bind.Object("Confirm");
    countdown = bind.Object("Countdown");
    banner = bind.Object("HouseAdBanner");
    picture = bind.Get<engine::Image>("Card/Picture");
    accent = bind.Get<engine::Image>("Card/Frame");
    bannerPicture = bind.Get<engine::Image>("HouseAdBanner/Picture");
    advertiser = bind.Get<engine::Text>("Advertiser/Text");
    headline = bind.Get<engine::Text>("Card/Headline/Text");
    cta = bind.Get<engine::Text>("HouseAdCta/Text");
    countdownText = bind.Get<engine::Text>("Countdown/Text");
    bannerHeadline = bind.Get<engine::Text>("HouseAdBanner/Headline");
    bannerCta = bind.Get<engine::Text>("HouseAdBanner/Cta/Text");
    auto onClick = [&](const char* name, std::function<void()> action) {
        if (auto* button = bind.Get<engine::Button>(name)) {
            clicks.push_back(button->clicked.Subscribe(std::move(action)));
        }
    };
    // The handler looks at `showing` when tapped, so this one subscription serves every later
    // card, and a tap with no card up does nothing.
    onClick("HouseAdCta", [this] {
        if (showing && showing->onClick) {
            showing->onClick();
        }
    });
    onClick("HouseAdClose", [this] { OnCloseTapped(); });
    onClick("HouseAdKeepWatching", [this] { KeepWatching(); });
    onClick("HouseAdConfirmClose", [this] { Finish(); });
    onClick("HouseAdBanner", [this] {
        if (bannerClick) {
            auto action = bannerClick; // the handler may replace itself
            action();
        }
    });
    return bind.Ok();
}

void HouseAdView::ShowFullScreen(HouseAdShowing next) {
    if (showing) {
        engine::Log::Warning("house ads: a card is already up; the new one replaces it");
        // The old card's onClose runs here, before the new request is stored and the counters are
        // reset.
        Finish();
    }
    showing = std::make_unique<HouseAdShowing>(std::move(next));
    elapsed = 0;
    rewarded = false;
    askedToClose = false;
    // No countdown value is -1, so the RefreshCountdown below writes the text even if the last
    // card ended on the same number.
    shownSecondsLeft = -1;
    const HouseAdCreative& c = showing->creative;
    picture->sprite = showing->picture;
    accent->color = Hex(c.color);
    advertiser->text = c.advertiser;
    headline->text = c.headline;
    cta->text = c.callToAction;
    bool isRewarded = showing->kind == HouseAdKind::Rewarded;
    // A rewarded card can be closed from the start because an early tap goes through the confirm
    // panel. The other kinds start without the button and get it from Update after
    // closeAfterSeconds.
    closeButton->SetActive(isRewarded);
    countdown->SetActive(isRewarded);
    confirm->SetActive(false);
    RefreshCountdown();
    fullScreen->SetActive(true);
}

void HouseAdView::CloseFullScreen() {
    if (showing) {
        Finish();
    }
}

HouseAdKind HouseAdView::FullScreenKind() const {
    // With no card up this still answers Interstitial, so ask IsFullScreenUp first.
    return showing ? showing->kind : HouseAdKind::Interstitial;
}

int HouseAdView::RewardSecondsLeft() const {
    if (!showing || rewarded) {
        return 0;
    }
    // The small subtraction absorbs rounding error in the summed frame times. If `elapsed` is
    // 4.9999999999 of 15, the plain difference would round up to 11, and with it the result is 10.
    return static_cast<int>(std::ceil(showing->rewardSeconds - elapsed - 1e-9));
}

bool HouseAdView::IsAskingToClose() const {
    return confirm && confirm->activeSelf();
}

void HouseAdView::ShowBanner(const HouseAdCreative& creative,
                             std::shared_ptr<engine::Sprite> sprite,
                             std::function<void()> onClick) {
    bannerPicture->sprite = std::move(sprite);
    bannerHeadline->text = creative.headline;
    bannerCta->text = creative.callToAction;
    bannerClick = std::move(onClick);
    banner->SetActive(true);
}

void HouseAdView::HideBanner() {
    if (banner) {
        // Only the visibility changes; the picture, the texts and the click handler stay as
        // ShowBanner set them.
        banner->SetActive(false);
    }
}

bool HouseAdView::IsBannerUp() const {
    return banner && banner->activeSelf();
}

void HouseAdView::Update() {
    double dt = engine::Time::unscaledDeltaTime();
    // Runs before the early return below, so the network's clock goes on with no card up or with
    // the card's own time stopped. A card shown from inside this call already counts this frame's
    // step.
    if (onTick) {
        onTick(dt);
    }
    // The confirm panel stops the card's clock, so time spent on the question earns nothing
    // towards the reward.
    if (!showing || IsAskingToClose() || engine::AppEvents::Current().paused()) {
        return;
    }
    elapsed += dt;
    if (showing->kind == HouseAdKind::Rewarded) {
        if (!rewarded && elapsed >= showing->rewardSeconds) {
            // Set before the callback, so the reward is granted once per card and code called from
            // onReward already sees no seconds left.
            rewarded = true;
            if (showing->onReward) {
                showing->onReward();
            }
        }
        RefreshCountdown();
    } else if (elapsed >= showing->closeAfterSeconds && !closeButton->activeSelf()) {
        closeButton->SetActive(true);
    }
}

void HouseAdView::RefreshCountdown() {
    if (!showing || showing->kind != HouseAdKind::Rewarded) {
        return;
    }
    int left = RewardSecondsLeft();
    // With 15 seconds to watch, 0.5 elapsed still rounds up to 15 and leaves the text alone; at
    // 1.0 it becomes 14 and is written.
    if (left == shownSecondsLeft) {
        return; // the text is drawn again only when it changes
    }
    shownSecondsLeft = left;
    countdownText->text =
        left > 0 ? "Reward in " + std::to_string(left) + " s" : "Reward earned! Tap X";
}

void HouseAdView::OnCloseTapped() {
    if (!showing) {
        return;
    }
    // Closing a rewarded advert early asks once; a second early close forfeits without asking.
    if (showing->kind == HouseAdKind::Rewarded && !rewarded && !askedToClose) {
        askedToClose = true;
        confirm->SetActive(true);
        return;
    }
    Finish();
}

void HouseAdView::KeepWatching() {
    // Hiding the panel is what lets Update count again. `askedToClose` stays set, so the next
    // early tap on the close button ends the card.
    confirm->SetActive(false);
}

void HouseAdView::Finish() {
    // Moving the request out first means IsFullScreenUp is already false when onClose runs, so
    // that handler can show another card without it being taken for a replacement. The local also
    // keeps the callback alive while it runs.
    std::unique_ptr<HouseAdShowing> done = std::move(showing);
    fullScreen->SetActive(false);
    confirm->SetActive(false);
    if (done && done->onClose) {
        done->onClose();
    }
}

} // namespace sdk
