/*
 * Keeps one cover object alive across scenes and switches it on and off around adverts. Create
 * builds it from a layout and hands the advert layer two callbacks, which reach the current cover
 * through the static Open and Close. DoOpen remembers whether the banner was showing and draws a
 * variant; DoClose hides the variants and restores that banner state. Regaining focus starts a
 * delayed close as a fallback.
 */
#include "game/entry/AdLoading.h"

#include "engine/core/GameObject.h"
#include "engine/device/AppEvents.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "game/entry/LatePicture.h"
#include "kit/utils/KitRandom.h"
#include "sdk/mediation/AdCover.h"
#include "sdk/mediation/MediationManager.h"

namespace game {

namespace {

AdLoading*& Slot() {
    static AdLoading* instance = nullptr;
    return instance;
}

} // namespace

AdLoading::AdLoading() {
    Slot() = this;
}

AdLoading::~AdLoading() {
    // A newer cover may have taken the slot, and destroying an older one must not clear it.
    if (Slot() == this) {
        Slot() = nullptr;
    }
}

AdLoading* AdLoading::Instance() {
    return Slot();
}

AdLoading* AdLoading::Create() {
    engine::GameObject* root = engine::Layout::Instantiate(LAYOUT);
    if (!root) {
        return nullptr; // the layout's problem is logged
    }
    engine::GameObject::DontDestroyOnLoad(*root);
    auto& cover = root->AddComponent<AdLoading>();
    engine::LayoutBinder bind(*root);
    // Every child of "containers" is a variant; all but the last can be drawn.
    if (engine::GameObject* list = bind.Object("containers")) {
        for (int i = 0; i < list->transform().childCount(); ++i) {
            engine::GameObject& variant = list->transform().GetChild(i)->gameObject();
            variant.SetActive(false);
            cover.containers.push_back(&variant);
        }
    }
    // The variants' full-screen art decodes on a worker rather than here, at start.
    LatePicture::LoadAll(cover);
    sdk::AdCover::Install([] { Open(); }, [] { Close(); });
    return &cover;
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
    // Checked after the wait, so a cover opened during it is closed too, and one already closed is
    // left alone.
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
    // Read before the banner is hidden below, or DoClose would not know to bring it back.
    lastShowAdsBanner = mediation && mediation->IsShowBanner();
    if (mediation) {
        mediation->ShowBanner(false);
    }
    // Four variants give drawable 3 and a draw bounded by 0 and 2. One variant gives index 0 and
    // is shown; an empty list also gives 0, which the bounds check rejects.
    int drawable = static_cast<int>(containers.size()) - 1;
    int index = drawable > 0 ? kit::KitRandom::Range(0, drawable - 1) : 0;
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
        // Cleared once used, so a second close does not ask for the banner again.
        lastShowAdsBanner = false;
    }
    isShowingAdloading = false;
}

} // namespace game
