#include "game/entry/AdLoading.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/device/AppEvents.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/mediation/AdCover.h"
#include "sdk/mediation/MediationManager.h"

#include <cstdlib>

namespace game {

namespace {

AdLoading*& Slot() {
    static AdLoading* instance = nullptr;
    return instance;
}

std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path) {
    auto texture = engine::Resources::Load<engine::Texture>(path);
    if (!texture) {
        engine::Log::Error("advert cover: " + texture.Error());
        return nullptr;
    }
    return engine::Sprite::Create(texture.Value(), 100);
}

engine::RectTransform& Node(const char* name, engine::Transform& parent) {
    return engine::GameObject::Create(name, &parent).AddComponent<engine::RectTransform>();
}

// One look of the cover: a dark screen, the art in the middle at the reference size (so it
// keeps its shape in a wide window) and a line of text on a chip.
engine::GameObject& Variant(engine::Transform& root, const char* name, const char* picture,
                            const char* line) {
    auto& rect = Node(name, root);
    rect.StretchToParent();
    auto& fill = rect.gameObject().AddComponent<engine::Image>();
    fill.color = {0.1f, 0.07f, 0.06f, 1};
    if (picture) {
        auto& art = Node("Art", rect.transform());
        art.sizeDelta = {1080, 1920};
        auto& image = art.gameObject().AddComponent<engine::Image>();
        image.sprite = LoadSprite(picture);
        image.raycastTarget = false;
    }
    auto& chip = Node("Chip", rect.transform());
    chip.anchoredPosition = {0, -560};
    chip.sizeDelta = {820, 120};
    auto& back = chip.gameObject().AddComponent<engine::Image>();
    back.color = {0.23f, 0.16f, 0.12f, 0.85f};
    back.raycastTarget = false;
    auto& label = Node("Text", chip.transform());
    label.StretchToParent();
    auto& text = label.gameObject().AddComponent<engine::Text>();
    text.text = line;
    text.fontSize = 50;
    text.color = {1, 0.96f, 0.88f, 1};
    rect.gameObject().SetActive(false);
    return rect.gameObject();
}

} // namespace

AdLoading::AdLoading() {
    Slot() = this;
}

AdLoading::~AdLoading() {
    if (Slot() == this) {
        Slot() = nullptr;
    }
}

AdLoading* AdLoading::Instance() {
    return Slot();
}

AdLoading& AdLoading::Create() {
    auto& root = engine::GameObject::Create("AdLoading");
    engine::GameObject::DontDestroyOnLoad(root);
    root.AddComponent<engine::RectTransform>();
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = SORTING_ORDER;
    canvas.referenceResolution = {1080, 1920};
    canvas.matchWidthOrHeight = 1;
    auto& cover = root.AddComponent<AdLoading>();
    engine::Transform& t = root.transform();
    // Every variant but the last can be drawn; the last is the plain fallback look.
    cover.containers.push_back(
        &Variant(t, "CoverWindow", "Sprites/UI/loading_bg", "Just a moment..."));
    cover.containers.push_back(
        &Variant(t, "CoverLobby", "Sprites/UI/lobby_bg", "Your game is coming right back"));
    cover.containers.push_back(&Variant(t, "CoverPlain", nullptr, "Just a moment..."));
    sdk::AdCover::Install([] { Open(); }, [] { Close(); });
    return cover;
}

void AdLoading::Awake() {
    focusConnection = engine::AppEvents::Current().onFocus.Subscribe([this](bool focused) {
        if (focused && isActiveAndEnabled()) {
            engine::StartRoutine(*this, CloseAfterFocus());
        }
    });
}

void AdLoading::OnDestroy() {
    focusConnection.Disconnect();
}

engine::Routine AdLoading::CloseAfterFocus() {
    co_await engine::WaitRealSeconds(FOCUS_CLOSE_SECONDS);
    if (isShowingAdloading) {
        Close();
    }
}

void AdLoading::Open() {
    if (AdLoading* cover = Instance()) {
        cover->DoOpen();
    }
}

void AdLoading::Close() {
    if (AdLoading* cover = Instance()) {
        cover->DoClose();
    }
}

void AdLoading::DoOpen() {
    sdk::MediationManager* mediation = sdk::MediationManager::Instance();
    lastShowAdsBanner = mediation && mediation->IsShowBanner();
    if (mediation) {
        mediation->ShowBanner(false);
    }
    int drawable = static_cast<int>(containers.size()) - 1;
    int index = drawable > 0 ? std::rand() % drawable : 0;
    if (index < static_cast<int>(containers.size()) && containers[index]) {
        containers[index]->SetActive(true);
    }
    isShowingAdloading = true;
}

void AdLoading::DoClose() {
    for (auto& container : containers) {
        if (container) {
            container->SetActive(false);
        }
    }
    if (lastShowAdsBanner) {
        if (sdk::MediationManager* mediation = sdk::MediationManager::Instance()) {
            mediation->ShowBanner(true);
        }
        lastShowAdsBanner = false;
    }
    isShowingAdloading = false;
}

} // namespace game
