/*
 * Runs a wheel spin from tap to payout and keeps the popup's buttons and countdowns in step with
 * GameData. A tap goes through SpinFree or SpinAds into StartSpin, which draws the segment,
 * credits the reward at once and starts the turn; the Spinning routine later refreshes the buttons
 * and shows the claim. The running flag covers that whole stretch and blocks closing and further
 * spins. CheckSpin picks which button shows, and both countdown routines lead back to it when they
 * reach zero.
 */
#include "game/lobby/spin/SpinPopup.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/Text.h"
#include "game/GameConst.h"
#include "game/data/GameData.h"
#include "game/lobby/claim/ClaimFlows.h"
#include "game/lobby/claim/ClaimItemPopup.h"
#include "game/lobby/spin/SpinRules.h"
#include "kit/gui/KitButton.h"
#include "kit/sdk/KitSDKUtils.h"
#include "kit/utils/KitRandom.h"
#include "kit/utils/TimeUtils.h"
#include "sdk/SDKManager.h"

namespace game {

SpinPopup::SpinPopup() : angles(SpinRules::ANGLES), rates(SpinRules::RATES) {}

SpinPopup* SpinPopup::Create(engine::Transform* parent) {
    return BasePopup::Create<SpinPopup>(LAYOUT, parent);
}

void SpinPopup::OnCreate() {
    BasePopup::OnCreate();
    engine::LayoutBinder bind(gameObject());
    bind.Bind(btn_close, "btn_close");
    bind.Bind(btn_spin, "btn_spin");
    bind.Bind(btn_spin_ad, "btn_spin_ad");
    lockButton_container = bind.Object("lockButton_container");
    rotate_container = bind.Object("rotate_container");
    highlight_container = bind.Object("highlight_container");
    bind.Bind(txt_spinFree, "txt_spinFree");
    bind.Bind(txt_remain, "txt_remain");
    bind.Bind(txt_remain_ad_lock, "txt_remain_ad_lock");
    bind.Bind(txt_hint, "txt_hint");
    bind.Bind(txt_piece, "txt_piece");
    bind.Bind(catHand, "cat_hand");
    bind.Bind(spinHighlight, "pointer");
    // SetRunning raises this event, so both spin buttons go dead for the whole turn and come back
    // together.
    connections.push_back(OnChangeRunning.Subscribe([this] {
        for (auto* button : {btn_spin.Get(), btn_spin_ad.Get()}) {
            if (button && button->button()) {
                button->button()->interactable = !running;
            }
        }
    }));
    if (btn_close) {
        connections.push_back(btn_close->OnClicked.Subscribe([this] { Hide(); }));
    }
    if (btn_spin) {
        connections.push_back(btn_spin->OnClicked.Subscribe([this] { SpinFree(); }));
    }
    if (btn_spin_ad) {
        connections.push_back(btn_spin_ad->OnClicked.Subscribe([this] { SpinAds(); }));
    }
    if (highlight_container) {
        highlight_container->SetActive(false);
    }
}

void SpinPopup::OnEnable() {
    BasePopup::OnEnable();
    CheckSpin();
}

void SpinPopup::Show() {
    BasePopup::Show();
    if (GameData* data = GameData::Instance()) {
        data->SetShowNotifySpinAdsAgain(false);
    }
}

void SpinPopup::Hide(std::function<void()> onFinish) {
    // A close asked for during a turn is dropped, not queued: onFinish is not called and OnClosed
    // is not raised.
    if (running) {
        return; // the wheel is turning: closing waits for it
    }
    BasePopup::Hide([this, onFinish] {
        if (onFinish) {
            onFinish();
        }
        OnClosed.Raise();
    });
}

void SpinPopup::SpinFree() {
    GameData* data = GameData::Instance();
    if (running || waitingForAdvert || !data || !data->CanSpinFree()) {
        return;
    }
    // StartSpin comes first so that ValidNumberSpin reads the spin total before this spin is
    // recorded. Save comes after both, so the reward and the spent spin are stored together.
    StartSpin([this] { CheckSpin(); });
    data->SpinFree();
    GameData::Save();
    sdk::SDKManager::AddTrackingEvent("spin_free");
}

void SpinPopup::SpinAds() {
    GameData* data = GameData::Instance();
    if (running || waitingForAdvert || !data || !data->CanSpinAds()) {
        return;
    }
    // Holds off both kinds of spin until the advert reports back, since running is still false in
    // that time.
    waitingForAdvert = true;
    engine::Ref<SpinPopup> self(this);
    kit::KitSDKUtils::OpenAdReward(
        "spin",
        [self](bool watched) {
            // The popup may be destroyed while the advert is up, hence the tracked reference
            // instead of a plain this.
            if (!self) {
                return;
            }
            // Cleared before the checks below, so an advert that was not watched to the end still
            // leaves the buttons usable.
            self->waitingForAdvert = false;
            GameData* d = GameData::Instance();
            if (!watched || !d || self->running || !d->CanSpinAds()) {
                return;
            }
            self->StartSpin([p = self.Get()] { p->CheckSpin(); });
            d->SpinAds();
            d->SetShowNotifySpinAdsAgain(true);
            GameData::Save();
            sdk::SDKManager::AddTrackingEvent("spin_reward");
        },
        false);
}

// Settles the outcome before anything moves; the animation only shows it. Nothing is checked here,
// so callers must first test running and the spin allowance.
void SpinPopup::StartSpin(std::function<void()> onFinish) {
    CueSoundAfter("SpinSfx", 0);
    int r = kit::KitRandom::Range(0, SpinRules::TOTAL_RATE - 1);
    int index = ValidNumberSpin(SpinRules::SegmentForDraw(r));
    lastSegment = index;
    Claim(index);
    SetRunning(true);
    if (rotate_container) {
        engine::Transform& wheel = rotate_container->transform();
        engine::KillTweensOf(wheel);
        // 3600 degrees are ten whole turns, so the wheel still rests at the segment's own angle:
        // segment 2 gives 120 - 3600 = -3480, which looks the same as 120.
        float to = static_cast<float>(angles[index] - TURNS_DEGREES);
        engine::Ref<engine::Animation> highlight = spinHighlight;
        engine::TransformTween::LocalRotate(wheel, to, SPIN_DURATION,
                                            engine::RotateMode::EveryDegree)
            .SetEase(engine::Ease::InOutCirc)
            .SetTarget(wheel)
            .OnComplete([highlight] {
                if (highlight) {
                    highlight->Play("Spin_Highlight");
                }
            });
    }
    engine::StartRoutine(*this, Spinning(index, std::move(onFinish)));
    DoAnimCatHand();
    // running must already be true here, or ChaseLights would leave its loop at the first test.
    engine::StartRoutine(*this, ChaseLights());
}

engine::Routine SpinPopup::Spinning(int index, std::function<void()> onFinish) {
    // Six seconds in all: five for the turn and one for the highlight clip on the resting wheel.
    co_await engine::WaitSeconds(SPIN_DURATION + 1);
    if (onFinish) {
        onFinish();
    }
    if (spinHighlight) {
        spinHighlight->Stop();
    }
    ClaimEf(index);
    if (highlight_container) {
        highlight_container->SetActive(false);
    }
    // Comes last, so the buttons and closing stay blocked until the claim has been started.
    SetRunning(false);
}

// Two lamps two apart run round the wheel while it turns.
engine::Routine SpinPopup::ChaseLights() {
    if (!highlight_container) {
        co_return;
    }
    engine::Transform& lamps = highlight_container->transform();
    highlight_container->SetActive(true);
    int n = lamps.childCount();
    // The test on n runs before the step, so a container without lamps never divides by zero. With
    // 8 lamps, c = 7 lights lamps 7 and 1, as (7 + 2) % 8 = 1.
    for (int c = 0; running && n > 0; c = (c + 1) % n) {
        for (int i = 0; i < n; ++i) {
            lamps.GetChild(i)->gameObject().SetActive(i == c || i == (c + 2) % n);
        }
        co_await engine::WaitSeconds(LAMP_STEP);
    }
}

void SpinPopup::SetRunning(bool value) {
    running = value;
    OnChangeRunning.Raise();
}

int SpinPopup::ValidNumberSpin(int index) const {
    GameData* data = GameData::Instance();
    // Without game data the total counts as 3, which is past the fixed first spins, so the drawn
    // segment stands.
    return SpinRules::ValidNumberSpin(data ? data->TotalNumberOfSpin() : 3, index);
}

void SpinPopup::Claim(int index) {
    if (GameData* data = GameData::Instance()) {
        SpinRules::Claim(index, *data);
    }
}

// Presents the reward that Claim credited when the turn began. Its cases must match those in
// SpinRules::Claim, or the player would be shown something other than what was paid.
void SpinPopup::ClaimEf(int index) {
    SpinRules::Reward reward = SpinRules::SegmentReward(index);
    auto refresh = [this] { UpdateItemView(); };
    switch (reward.kind) {
    case SpinRules::RewardKind::Hint:
        ClaimFlows::ShowHints(*this, reward.amount, refresh);
        break;
    case SpinRules::RewardKind::BoosterTime:
        if (ClaimItemPopup* popup = ClaimItemPopup::Instance()) {
            popup->SetEnableButtonClaim(true);
            popup->ShowTimeUp(reward.amount);
        }
        break;
    case SpinRules::RewardKind::PieceHint:
        ClaimFlows::ShowPieces(*this, reward.amount, refresh);
        break;
    }
}

void SpinPopup::CheckSpin() {
    GameData* data = GameData::Instance();
    if (!data) {
        return;
    }
    SpinRules::Buttons b = SpinRules::CheckSpin(*data, kit::TimeUtils::GetCurrentTime());
    auto show = [](auto& ref, bool shown) {
        if (ref) {
            ref->gameObject().SetActive(shown);
        }
    };
    show(btn_spin, b.freeSpin);
    show(btn_spin_ad, b.adSpin);
    if (lockButton_container) {
        lockButton_container->SetActive(b.locked);
    }
    show(txt_remain, b.freeCountdown);
    show(txt_remain_ad_lock, b.locked);
    // Both old countdowns stop before new ones start; otherwise each call, such as the one on
    // every enable, would leave another routine writing to the same text.
    freeCountdown.Stop();
    adCountdown.Stop();
    if (b.freeCountdown) {
        freeCountdown = engine::StartRoutine(*this, FreeCountdown());
    }
    if (b.locked) {
        adCountdown = engine::StartRoutine(*this, AdCountdown());
    }
    if (txt_spinFree) {
        txt_spinFree->text = "Free spin x" + std::to_string(b.freeSpins);
    }
    UpdateItemView();
}

engine::Routine SpinPopup::FreeCountdown() {
    // The clock is read once and s then drops by one per wait. At zero the day change is applied
    // before CheckSpin, so the buttons are chosen from the new day's data.
    std::int64_t s = kit::TimeUtils::GetSecondsUntilNextDay();
    for (; s > 0; --s) {
        if (txt_remain) {
            txt_remain->text = "Free spin in " + kit::TimeUtils::FormatSecondAsTime(s);
        }
        co_await engine::WaitSeconds(1);
    }
    if (GameData* data = GameData::Instance()) {
        data->CheckNewDay();
    }
    CheckSpin();
}

engine::Routine SpinPopup::AdCountdown() {
    GameData* data = GameData::Instance();
    // The same sum as adSecondsLeft in SpinRules::CheckSpin. Without game data it is 0, and the
    // CheckSpin call at the end then returns without starting a new countdown.
    std::int64_t s = data ? data->LastSpinUnixTime() + GameConst::TIMER_RELOAD_SPIN_AD -
                                kit::TimeUtils::GetCurrentTime()
                          : 0;
    for (; s > 0; --s) {
        if (txt_remain_ad_lock) {
            txt_remain_ad_lock->text = kit::TimeUtils::FormatSecondAsTime(s);
        }
        co_await engine::WaitSeconds(1);
    }
    if (GameData* d = GameData::Instance()) {
        d->CheckNewDay();
    }
    CheckSpin();
}

void SpinPopup::UpdateItemView() {
    ClaimFlows::ShowStock(txt_hint.Get(), txt_piece.Get());
}

void SpinPopup::DoAnimCatHand() {
    if (catHand) {
        catHand->Play("cat_spin");
    }
}

} // namespace game
