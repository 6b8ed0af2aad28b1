#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "game/EventConfig.h"
#include "game/GameSound.h"
#include "game/data/GameData.h"
#include "game/main/GameController.h"
#include "game/main/GameControllerUI.h"
#include "game/main/hud/BoosterTimeButton.h"
#include "game/main/hud/CountdownContainer.h"
#include "game/main/hud/HintButton.h"
#include "game/main/hud/MagicStickButton.h"
#include "kit/sdk/KitSDKUtils.h"
#include "sdk/SDKManager.h"

// The three boosters of the gameplay screen, each paid from the player's stock or, when the stock
// is empty, by a rewarded advert. A booster works only while the level takes taps, and never
// while another booster, an advert or the 3-2-1 is under way, so a quick double press uses it
// once and the stock is charged only when the booster is given.
namespace game {

bool GameControllerUI::CanUseBooster() const {
    bool counting = countdownContainer && countdownContainer->IsCounting();
    return controller && controller->IsEnableInteract() && !adPending && !counting && PlayingOn();
}

void GameControllerUI::PayByAdvert(const std::string& source, std::function<void()> onReward) {
    adPending = true;
    engine::Ref<GameControllerUI> self(this);
    kit::KitSDKUtils::OpenAdReward(source, [self, onReward = std::move(onReward)](bool ok) {
        if (!self) {
            return;
        }
        self->adPending = false;
        // A reward that comes back after the level ended gives nothing.
        if (ok && self->PlayingOn() && self->controller) {
            onReward();
        }
    });
}

void GameControllerUI::Hint() {
    if (!CanUseBooster()) {
        return;
    }
    GameData* data = GameData::Instance();
    if (!data) {
        return;
    }
    if (data->level == 1) {
        if (controller->CheckCanHint()) {
            GiveHint();
        }
        return;
    }
    engine::Log::Info("num hint item before consume = " + std::to_string(data->Hint()));
    if (!controller->CheckCanHint()) {
        return;
    }
    int played = level;
    if (data->Hint() <= 0) {
        engine::Ref<GameControllerUI> self(this);
        PayByAdvert("hint", [self, played] {
            // The advert took time: the cat chosen before may have been found meanwhile.
            if (self->controller->IsEnableInteract() && self->controller->CheckCanHint()) {
                self->GiveHint();
                sdk::SDKManager::AddTrackingEvent(
                    EventConfig::Name(EventConfig::LookupRewardName, played));
            }
        });
        return;
    }
    data->ConsumeHint();
    GiveHint();
    sdk::SDKManager::AddTrackingEvent(EventConfig::Name(EventConfig::LookupFreeName, played));
}

void GameControllerUI::GiveHint() {
    SetInteract(false);
    engine::Ref<GameControllerUI> self(this);
    controller->Hint([self] {
        if (self && self->PlayingOn()) {
            self->SetInteract(true);
        }
    });
    RefreshHintBadge();
    GameSound::Instance().LookupSfx();
}

void GameControllerUI::RefreshHintBadge() {
    if (!toolBtnHint) {
        return;
    }
    toolBtnHint->SetStatus();
    GameData* data = GameData::Instance();
    if (data && data->level <= 1) {
        toolBtnHint->SetInfinity();
    }
}

void GameControllerUI::UseMagicStick() {
    if (!CanUseBooster() || !controller->CheckMagic()) {
        return;
    }
    // The stick is never in stock: it is always the reward of an advert.
    engine::Ref<GameControllerUI> self(this);
    int played = level;
    PayByAdvert("magic", [self, played] {
        if (!self->controller->IsEnableInteract() || !self->controller->CheckMagic()) {
            return;
        }
        self->SetInteract(false);
        self->controller->UseMagicStick([self] {
            if (self && self->PlayingOn()) {
                self->SetInteract(true);
            }
        });
        if (self->toolBtnMagicStick) {
            self->toolBtnMagicStick->Hide();
        }
        sdk::SDKManager::AddTrackingEvent(EventConfig::Name(EventConfig::MagicStickName, played));
    });
}

void GameControllerUI::UseBoosterTime() {
    if (!CanUseBooster() || !isInLegendary) {
        return;
    }
    GameData* data = GameData::Instance();
    if (!data) {
        return;
    }
    int played = level;
    if (data->BoosterTime() <= 0) {
        engine::Ref<GameControllerUI> self(this);
        PayByAdvert("booster_time", [self, played] {
            self->AddTime();
            sdk::SDKManager::AddTrackingEvent(
                EventConfig::Name(EventConfig::TimerRewardName, played));
        });
        return;
    }
    data->ConsumeTimeUp();
    AddTime();
    sdk::SDKManager::AddTrackingEvent(EventConfig::Name(EventConfig::TimerFreeName, played));
}

} // namespace game
