#include "game/store/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <functional>

namespace game {
namespace {

SaveNotice*& Slot() {
    static SaveNotice* instance = nullptr;
    return instance;
}

constexpr engine::Color INK{0.36f, 0.2f, 0.1f, 1};

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    auto texture = engine::Resources::Load<engine::Texture>(path);
    return texture ? engine::Sprite::Create(texture.Value(), 100) : nullptr;
}

engine::RectTransform& Box(const char* name, engine::Transform& parent, engine::Vec2 anchor,
                           engine::Vec2 size, engine::Vec2 position = {0, 0}) {
    auto& rect = engine::GameObject::Create(name, &parent).AddComponent<engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

engine::Text& Label(engine::Transform& parent, int size, engine::Color colour) {
    auto& object = engine::GameObject::Create("Text", &parent);
    object.AddComponent<engine::RectTransform>().StretchToParent();
    auto& text = object.AddComponent<engine::Text>();
    text.fontSize = size;
    text.color = colour;
    return text;
}

// The popup's OK button.
class NoticeButton : public engine::Component, public engine::PointerHandler {
public:
    std::function<void()> onClick;
    void OnPointerClick(const engine::PointerEventData&) override {
        if (onClick) {
            onClick();
        }
    }

protected:
    bool WantsUpdate() const override { return false; }
};

engine::GameObject& BuildPopup(engine::Transform& root, SaveNotice& notice) {
    auto& popup = engine::GameObject::Create("SaveNoticePopup", &root);
    popup.AddComponent<engine::RectTransform>().StretchToParent();
    auto& backdrop = popup.AddComponent<engine::Image>();
    backdrop.color = {0, 0, 0, 0.6f}; // catches the taps meant for the screen below
    auto& panel = Box("Panel", popup.transform(), {0.5f, 0.5f}, {860, 800});
    auto& panelImage = panel.gameObject().AddComponent<engine::Image>();
    panelImage.sprite = LoadSprite("Sprites/UI/popup_panel");
    auto& header = Box("Header", panel.transform(), {0.5f, 1}, {640, 140}, {0, -20});
    header.gameObject().AddComponent<engine::Image>().sprite =
        LoadSprite("Sprites/UI/popup_header");
    Label(header.transform(), 56, engine::Color::White()).text = "Saved game";
    auto& body = Box("Body", panel.transform(), {0.5f, 0.5f}, {720, 420}, {0, 10});
    auto& text = Label(body.transform(), 42, INK);
    auto& ok = Box("btn_ok", panel.transform(), {0.5f, 0}, {360, 140}, {0, 120});
    ok.gameObject().AddComponent<engine::Image>().sprite = LoadSprite("Sprites/UI/button_green");
    Label(ok.transform(), 56, engine::Color::White()).text = "OK";
    engine::Ref<SaveNotice> self(&notice);
    ok.gameObject().AddComponent<NoticeButton>().onClick = [self] {
        if (self) {
            self->ClosePopup();
        }
    };
    notice.txtNotice = &text;
    popup.SetActive(false);
    return popup;
}

engine::GameObject& BuildBanner(engine::Transform& root, SaveNotice& notice) {
    auto& banner = Box("SaveBanner", root, {0.5f, 1}, {1000, 170}, {0, -250});
    auto& image = banner.gameObject().AddComponent<engine::Image>();
    image.color = {0.55f, 0.12f, 0.1f, 0.92f};
    image.raycastTarget = false;
    auto& inner = Box("Inner", banner.transform(), {0.5f, 0.5f}, {940, 150});
    notice.txtBanner = &Label(inner.transform(), 40, engine::Color::White());
    banner.gameObject().SetActive(false);
    return banner.gameObject();
}

} // namespace

SaveNotice* SaveNotice::Instance() {
    return Slot();
}

SaveNotice::~SaveNotice() {
    if (Slot() == this) {
        Slot() = nullptr;
    }
}

SaveNotice& SaveNotice::Create() {
    auto& root = engine::GameObject::Create("SaveNotice");
    engine::GameObject::DontDestroyOnLoad(root);
    root.AddComponent<engine::RectTransform>();
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = 2000; // above the tooltips
    canvas.matchWidthOrHeight = 1;
    auto& notice = root.AddComponent<SaveNotice>();
    Slot() = &notice;
    notice.banner = &BuildBanner(root.transform(), notice);
    notice.popup = &BuildPopup(root.transform(), notice);
    return notice;
}

bool SaveNotice::PopupShown() const {
    return popup && popup->activeSelf();
}

bool SaveNotice::BannerShown() const {
    return banner && banner->activeSelf();
}

void SaveNotice::ClosePopup() {
    if (popup) {
        popup->SetActive(false);
    }
}

void SaveNotice::Start() {
    // A problem the start-up notice already names needs no banner as well.
    lastProblem = engine::Prefs::Store().SaveProblem();
    std::string text = engine::Prefs::StartupNotice();
    if (text.empty() || !popup || !txtNotice) {
        return;
    }
    txtNotice->text = text;
    popup->SetActive(true);
    engine::Prefs::StartupNoticeShown();
}

void SaveNotice::Update() {
    double now = engine::Time::unscaledTime();
    engine::PrefStore& store = engine::Prefs::Store();
    if (store.SaveProblem() != lastProblem) {
        lastProblem = store.SaveProblem();
        nextRetry = now + RETRY_SECONDS;
        if (!lastProblem.empty()) {
            ShowBanner(lastProblem);
        }
    }
    if (!lastProblem.empty() && store.PendingChanges() > 0 && now >= nextRetry) {
        nextRetry = now + RETRY_SECONDS;
        store.Flush();
    }
    if (BannerShown() && (store.SaveProblem().empty() || now >= bannerUntil)) {
        banner->SetActive(false);
    }
}

void SaveNotice::ShowBanner(const std::string& problem) {
    if (!banner || !txtBanner) {
        return;
    }
    txtBanner->text = "Progress cannot be saved right now: " + problem + ". The game keeps trying.";
    banner->SetActive(true);
    bannerUntil = engine::Time::unscaledTime() + BANNER_SECONDS;
}

} // namespace game
