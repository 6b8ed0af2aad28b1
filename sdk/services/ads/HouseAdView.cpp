#include "sdk/services/ads/HouseAdView.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/AppEvents.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>

namespace sdk {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

std::shared_ptr<engine::Sprite> UiSprite(const std::string& path) {
    auto texture = engine::Resources::Load<engine::Texture>(path);
    if (!texture) {
        engine::Log::Error("house ads: " + texture.Error());
        return nullptr;
    }
    return engine::Sprite::Create(texture.Value(), 100);
}

Color Hex(const std::string& text) {
    unsigned r = 0x3f, g = 0x7f, b = 0xbf;
    if (text.size() == 7 && text[0] == '#') {
        std::sscanf(text.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
    }
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

const Color INK{0.23f, 0.16f, 0.12f, 1};
const Color CREAM{0.99f, 0.96f, 0.9f, 1};

} // namespace

// Builds the view's tree; sizes are canvas units of a 1080 x 1920 reference screen.
struct HouseAdViewBuilder {
    static engine::RectTransform& Node(const char* name, engine::Transform& parent, Vec2 anchor,
                                       Vec2 position, Vec2 size) {
        auto& rect = GameObject::Create(name, &parent).AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }
    static engine::RectTransform& Fill(const char* name, engine::Transform& parent) {
        auto& rect = GameObject::Create(name, &parent).AddComponent<engine::RectTransform>();
        rect.StretchToParent();
        return rect;
    }
    static engine::Image& Paint(engine::RectTransform& rect, Color color, bool catches = false) {
        auto& image = rect.gameObject().AddComponent<engine::Image>();
        image.color = color;
        image.raycastTarget = catches;
        return image;
    }
    static engine::Text& Label(engine::Transform& parent, int size, Color color,
                               engine::TextAlignH align = engine::TextAlignH::Center) {
        auto& text = Fill("Text", parent).gameObject().AddComponent<engine::Text>();
        text.fontSize = size;
        text.color = color;
        text.alignH = align;
        return text;
    }
    static void OnClick(HouseAdView& view, engine::GameObject& object,
                        std::function<void()> action) {
        auto& button = object.AddComponent<engine::Button>();
        view.clicks.push_back(button.clicked.Subscribe(std::move(action)));
    }
    static void Button(HouseAdView& view, engine::RectTransform& rect, const std::string& sprite,
                       std::function<void()> action) {
        Paint(rect, {1, 1, 1, 1}, true).sprite = UiSprite(sprite);
        OnClick(view, rect.gameObject(), std::move(action));
    }
    static void Badge(engine::Transform& parent, Vec2 anchor, Vec2 position) {
        auto& badge = Node("AdBadge", parent, anchor, position, {86, 50});
        Paint(badge, {1, 0.8f, 0.25f, 1});
        Label(badge.transform(), 32, INK).text = "Ad";
    }

    static void Card(HouseAdView& view, engine::Transform& root) {
        auto& card = Node("Card", root, {0.5f, 0.5f}, {0, -10}, {960, 1520});
        Paint(card, CREAM, true);
        engine::Transform& c = card.transform();
        view.accent = &Paint(Node("Frame", c, {0.5f, 1}, {0, -490}, {920, 920}), {1, 1, 1, 1});
        auto& picture = Paint(Node("Picture", c, {0.5f, 1}, {0, -490}, {900, 900}), {1, 1, 1, 1});
        view.picture = &picture;
        Badge(c, {0, 1}, {80, -70});
        view.advertiser = &Label(Node("Advertiser", c, {0.5f, 1}, {0, -990}, {880, 60}).transform(),
                                 36, {0.45f, 0.4f, 0.36f, 1});
        view.headline =
            &Label(Node("Headline", c, {0.5f, 1}, {0, -1110}, {880, 170}).transform(), 56, INK);
        auto& cta = Node("HouseAdCta", c, {0.5f, 0}, {0, 130}, {640, 150});
        view.cta = &Label(cta.transform(), 56, {1, 1, 1, 1});
        Button(view, cta, "Sprites/UI/button_green", [&view] {
            if (view.showing && view.showing->onClick) {
                view.showing->onClick();
            }
        });
        auto& close = Node("HouseAdClose", c, {1, 1}, {-20, -20}, {110, 110});
        Button(view, close, "Sprites/UI/btn_close", [&view] { view.OnCloseTapped(); });
        view.closeButton = &close.gameObject();
        auto& chip = Node("Countdown", c, {0.5f, 1}, {0, 70}, {560, 90});
        Paint(chip, {0.1f, 0.09f, 0.14f, 0.9f});
        view.countdownText = &Label(chip.transform(), 42, {1, 1, 1, 1});
        view.countdown = &chip.gameObject();
    }

    static void Confirm(HouseAdView& view, engine::Transform& root) {
        auto& dim = Fill("Confirm", root);
        Paint(dim, {0, 0, 0, 0.6f}, true);
        auto& panel = Node("Panel", dim.transform(), {0.5f, 0.5f}, {0, 0}, {880, 560});
        Paint(panel, CREAM, true);
        Label(Node("Question", panel.transform(), {0.5f, 1}, {0, -150}, {800, 220}).transform(), 48,
              INK)
            .text = "Close this video?\nYou will lose your reward.";
        auto& keep =
            Node("HouseAdKeepWatching", panel.transform(), {0.5f, 0}, {-200, 120}, {380, 130});
        Label(keep.transform(), 40, {1, 1, 1, 1}).text = "Keep watching";
        Button(view, keep, "Sprites/UI/button_green", [&view] { view.KeepWatching(); });
        auto& quit =
            Node("HouseAdConfirmClose", panel.transform(), {0.5f, 0}, {200, 120}, {380, 130});
        Label(quit.transform(), 40, {1, 1, 1, 1}).text = "Close";
        Button(view, quit, "Sprites/UI/button_grey", [&view] { view.Finish(); });
        dim.gameObject().SetActive(false);
        view.confirm = &dim.gameObject();
    }

    static void Banner(HouseAdView& view, engine::Transform& root) {
        auto& strip =
            GameObject::Create("HouseAdBanner", &root).AddComponent<engine::RectTransform>();
        strip.anchorMin = {0, 0};
        strip.anchorMax = {1, 0};
        strip.pivot = {0.5f, 0};
        strip.sizeDelta = {0, HouseAdView::BANNER_HEIGHT};
        Paint(strip, {0.13f, 0.15f, 0.24f, 1}, true);
        OnClick(view, strip.gameObject(), [&view] {
            if (view.bannerClick) {
                auto action = view.bannerClick; // the handler may replace itself
                action();
            }
        });
        engine::Transform& s = strip.transform();
        view.bannerPicture =
            &Paint(Node("Picture", s, {0, 0.5f}, {95, 0}, {140, 140}), {1, 1, 1, 1});
        Badge(s, {0, 1}, {48, -30});
        auto& title = Fill("Headline", s);
        title.SetOffsetMin({185, 10});
        title.SetOffsetMax({-300, -10});
        view.bannerHeadline = &Label(title.transform(), 38, {1, 1, 1, 1}, engine::TextAlignH::Left);
        auto& cta = Node("Cta", s, {1, 0.5f}, {-150, 0}, {260, 110});
        Paint(cta, {1, 1, 1, 1}).sprite = UiSprite("Sprites/UI/button_green");
        view.bannerCta = &Label(cta.transform(), 36, {1, 1, 1, 1});
        strip.gameObject().SetActive(false);
        view.banner = &strip.gameObject();
    }
};

HouseAdView& HouseAdView::Create() {
    auto& root = GameObject::Create("HouseAds");
    GameObject::DontDestroyOnLoad(root);
    root.AddComponent<engine::RectTransform>();
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = SORTING_ORDER;
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = 1;
    auto& view = root.AddComponent<HouseAdView>();
    view.canvas = &canvas;
    HouseAdViewBuilder::Banner(view, root.transform());
    auto& full = HouseAdViewBuilder::Fill("HouseAdFullScreen", root.transform());
    HouseAdViewBuilder::Paint(full, {0.06f, 0.05f, 0.1f, 0.94f}, true);
    HouseAdViewBuilder::Card(view, full.transform());
    HouseAdViewBuilder::Confirm(view, full.transform());
    full.gameObject().SetActive(false);
    view.fullScreen = &full.gameObject();
    return view;
}

void HouseAdView::ShowFullScreen(HouseAdShowing next) {
    if (showing) {
        engine::Log::Warning("house ads: a card is already up; the new one replaces it");
        Finish();
    }
    showing = std::make_unique<HouseAdShowing>(std::move(next));
    elapsed = 0;
    rewarded = false;
    askedToClose = false;
    shownSecondsLeft = -1;
    const HouseAdCreative& c = showing->creative;
    picture->sprite = showing->picture;
    accent->color = Hex(c.color);
    advertiser->text = c.advertiser;
    headline->text = c.headline;
    cta->text = c.callToAction;
    bool isRewarded = showing->kind == HouseAdKind::Rewarded;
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
    return showing ? showing->kind : HouseAdKind::Interstitial;
}

int HouseAdView::RewardSecondsLeft() const {
    if (!showing || rewarded) {
        return 0;
    }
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
        banner->SetActive(false);
    }
}

bool HouseAdView::IsBannerUp() const {
    return banner && banner->activeSelf();
}

void HouseAdView::Update() {
    double dt = engine::Time::unscaledDeltaTime();
    if (onTick) {
        onTick(dt);
    }
    if (!showing || IsAskingToClose() || engine::AppEvents::Current().paused()) {
        return;
    }
    elapsed += dt;
    if (showing->kind == HouseAdKind::Rewarded) {
        if (!rewarded && elapsed >= showing->rewardSeconds) {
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
    confirm->SetActive(false);
}

void HouseAdView::Finish() {
    std::unique_ptr<HouseAdShowing> done = std::move(showing);
    fullScreen->SetActive(false);
    confirm->SetActive(false);
    if (done && done->onClose) {
        done->onClose();
    }
}

} // namespace sdk
