/*
 * Tells the player about trouble with saving, in a popup for the start-up notice and a timed
 * banner for problems that arise during play. Create instantiates the layout, Awake records the
 * instance, and Start binds the controls and shows a waiting notice. Update then watches the store
 * on every frame, raises the banner when the problem changes and retries pending writes at
 * intervals.
 */
#include "game/store/SaveNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"
#include "game/config/GameTypes.h"
#include "kit/gui/KitButton.h"

namespace game {
namespace {

SaveNotice*& Slot() {
    static SaveNotice* instance = nullptr;
    return instance;
}

} // namespace

SaveNotice* SaveNotice::Instance() {
    return Slot();
}

SaveNotice::~SaveNotice() {
    // A newer overlay may have taken the slot in its Awake; destroying an older one must not clear
    // it.
    if (Slot() == this) {
        Slot() = nullptr;
    }
}

SaveNotice* SaveNotice::Create() {
    // The layout's component types must be registered before it is instantiated.
    RegisterGameComponents();
    engine::GameObject* root = engine::Layout::Instantiate(LAYOUT);
    if (!root) {
        return nullptr;
    }
    // Kept across scene changes, so that the watch on the store goes on.
    engine::GameObject::DontDestroyOnLoad(*root);
    return root->GetComponent<SaveNotice>();
}

void SaveNotice::Awake() {
    Slot() = this;
}

void SaveNotice::Bind() {
    engine::LayoutBinder bind(gameObject());
    popup = bind.Object("popup");
    banner = bind.Object("banner");
    bind.Bind(txt_notice, "txt_notice");
    bind.Bind(txt_banner, "txt_banner");
    if (bind.Bind(btn_ok, "btn_ok")) {
        okConnection = btn_ok->OnClicked.Subscribe([this] { ClosePopup(); });
    }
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
    Bind();
    // A problem the start-up notice already names needs no banner as well.
    lastProblem = engine::Prefs::Store().SaveProblem();
    std::string text = engine::Prefs::StartupNotice();
    // Leaving here does not mark the notice as shown, so a layout without the popup does not use
    // it up.
    if (text.empty() || !popup || !txt_notice) {
        return;
    }
    txt_notice->text = text;
    popup->SetActive(true);
    engine::Prefs::StartupNoticeShown();
}

void SaveNotice::Update() {
    // Unscaled time keeps the retries and the banner running while game time is slowed or stopped.
    double now = engine::Time::unscaledTime();
    engine::PrefStore& store = engine::Prefs::Store();
    // Only a change counts: a lasting problem raises the banner once, and a different one raises
    // it again.
    if (store.SaveProblem() != lastProblem) {
        lastProblem = store.SaveProblem();
        nextRetry = now + RETRY_SECONDS;
        if (!lastProblem.empty()) {
            ShowBanner(lastProblem);
        }
    }
    // The next attempt is scheduled before flushing, so a failing store is tried once per
    // RETRY_SECONDS and not on every frame.
    if (!lastProblem.empty() && store.PendingChanges() > 0 && now >= nextRetry) {
        nextRetry = now + RETRY_SECONDS;
        store.Flush();
    }
    // The banner goes when the problem clears or its time runs out, whichever is first; retries
    // continue without it.
    if (BannerShown() && (store.SaveProblem().empty() || now >= bannerUntil)) {
        banner->SetActive(false);
    }
}

void SaveNotice::ShowBanner(const std::string& problem) {
    if (!banner || !txt_banner) {
        return;
    }
    txt_banner->text =
        "Progress cannot be saved right now: " + problem + ". The game keeps trying.";
    banner->SetActive(true);
    bannerUntil = engine::Time::unscaledTime() + BANNER_SECONDS;
}

} // namespace game
