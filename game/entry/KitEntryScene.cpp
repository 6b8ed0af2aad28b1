#include "game/entry/KitEntryScene.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/store/Prefs.h"

namespace game {

bool KitEntryScene::IsFirstRun() {
    return !engine::Prefs::Has(NEW_GAME_KEY);
}

// The frame rate (60) and running in the background are the backend's frame loop; the window
// keeps stepping while hidden, so only logging, orientation and lifetime are set here.
void KitEntryScene::Awake() {
    engine::Log::SetInfoEnabled(enableDebug);
    kit::KitSetting::SetOrientation(orientation);
    if (!transform().parent()) {
        engine::GameObject::DontDestroyOnLoad(gameObject());
    }
}

void KitEntryScene::Start() {
    if (requestNetworkTime) {
        requestNetworkTime(*this);
    }
    FirstRunCheck();
    StartServices();
    OnStart();
}

void KitEntryScene::FirstRunCheck() {
    if (!IsFirstRun()) {
        return;
    }
    AppOpenCount.Set(0);
    kit::KitSetting::SetCanVibrate(true);
    kit::KitSetting::SetCanPlayMusic(true);
    kit::KitSetting::SetCanPlaySound(true);
    engine::Prefs::SetInt(NEW_GAME_KEY, 1);
    engine::Prefs::Flush();
    engine::Log::Info("entry: first run");
    OnNewGame();
}

void KitEntryScene::StartServices() {
    AppOpenCount.Set(AppOpenCount.Get() + 1);
    kit::KitSetting::VibrateInit();
    // Writing the switches back hands their volumes to the sound manager.
    kit::KitSetting::SetCanPlayMusic(kit::KitSetting::CanPlayMusic());
    kit::KitSetting::SetCanPlaySound(kit::KitSetting::CanPlaySound());
}

} // namespace game
