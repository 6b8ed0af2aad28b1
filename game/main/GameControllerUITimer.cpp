/*
 * Counts `counter` down once a second in a legendary level and ends the level when the time is
 * used up. StartModeLegendary runs the routine, which shows the time, waits, subtracts and turns
 * the alarm on near the end; time-outs go through CheckLoseByTime. StopTimer leaves `counter` as
 * it is, so RestartTimerAfterCountdown can carry on from it. AddTime raises `counter` and can end
 * the alarm.
 */
#include "engine/core/GameObject.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/PropertyTween.h"
#include "engine/ui/Text.h"
#include "game/GameConst.h"
#include "game/GameSound.h"
#include "game/data/GameRecord.h"
#include "game/main/GameController.h"
#include "game/main/GameControllerUI.h"
#include "game/main/hud/BoosterTimeButton.h"
#include "game/main/hud/CountdownContainer.h"
#include "kit/utils/TimeUtils.h"
#include "kit/utils/WaitInvoke.h"

#include <algorithm>

// The legendary countdown of the gameplay screen: the 1-second ticks, the time-out, the alarm
// and the flashes of time taken and added.
namespace game {

namespace {
constexpr engine::Color WHITE{1, 1, 1, 1};
constexpr double PULSE_SECONDS = 0.1;
constexpr double FLASH_SECONDS = 0.2;
constexpr double ALARM_STEP = 0.25;
} // namespace

void GameControllerUI::ShowTime() {
    if (txtTimer) {
        // `counter` stands at -1 after the routine's time-out, so the display clamps it to zero.
        txtTimer->text = kit::TimeUtils::FormatSecondAsCountdownTimer(std::max(counter, 0));
    }
}

void GameControllerUI::StartModeLegendary() {
    // Two routines at once would take two seconds off for each one that passes.
    StopTimer();
    // The display steps N, N-1, ..., 0 a second apart; the time-out comes a second after 00:00.
    countdown = engine::StartRoutine(*this, [](GameControllerUI* self) -> engine::Routine {
        for (;;) {
            if (self->counter < 0) {
                self->CheckLoseByTime();
                co_return;
            }
            self->ShowTime();
            co_await engine::WaitSeconds(1);
            --self->counter;
            if (self->counter <= GameConst::TIMER_ALARM_MODE) {
                self->EnterAlarmMode();
            }
        }
    }(this));
}

void GameControllerUI::StopTimer() {
    countdown.Stop();
}

// Negative values count as 0, and 0 brings the time-out at once, without the extra second the
// routine gives at 00:00.
void GameControllerUI::SetCounterValue(int value) {
    counter = std::max(value, 0);
    ShowTime();
    CheckLoseByTime();
}

void GameControllerUI::CallbackTimerEnd() {
    CheckLoseByTime();
}

void GameControllerUI::CheckLoseByTime() {
    // `outOfTime` keeps a second call from opening the lose popup again, and `won` protects a
    // level that is already decided.
    if (counter > 0 || outOfTime || won) {
        return;
    }
    StopTimer();
    outOfTime = true;
    SetInteract(false);
    ShowLose(true);
}

void GameControllerUI::SaveCounter() {
    GameRecord* record = controller ? controller->Record() : nullptr;
    if (isInLegendary && record) {
        record->SaveRemainTime(counter);
    }
}

void GameControllerUI::EnterAlarmMode() {
    if (isInAlarmMode || !timer) {
        return;
    }
    isInAlarmMode = true;
    alarmSequence = engine::Sequence::Create();
    alarmSequence.Append(engine::TransformTween::Scale(timer->transform(), 1.1f, ALARM_STEP));
    if (iconTimer) {
        alarmSequence.Join(engine::PropertyTween::Color(*iconTimer, colorAlarm, ALARM_STEP));
    }
    if (txtTimer) {
        alarmSequence.Join(engine::PropertyTween::Color(*txtTimer, colorAlarm, ALARM_STEP));
    }
    // The joined tweens run as one: 0.25 s to the alarm look and 0.25 s back, repeated until
    // CheckResetTimerToNormal kills the sequence.
    alarmSequence.SetLoops(-1, engine::LoopType::Yoyo);
    alarmSequence.SetTarget(*this);
}

void GameControllerUI::CheckResetTimerToNormal() {
    if (counter <= GameConst::TIMER_ALARM_MODE) {
        return;
    }
    isInAlarmMode = false;
    alarmSequence.Kill();
    // The sequence may be killed anywhere between its two looks, so scale and colours are put back
    // by hand.
    if (timer) {
        timer->transform().SetLocalScale({1, 1, 1});
    }
    if (iconTimer) {
        iconTimer->color = WHITE;
    }
    if (txtTimer) {
        txtTimer->color = WHITE;
    }
}

void GameControllerUI::Flash(engine::GameObject* mask) {
    if (!mask) {
        return;
    }
    mask->SetActive(true);
    engine::Ref<engine::GameObject> flash(mask);
    kit::WaitInvoke(*this, FLASH_SECONDS, [flash] {
        if (flash) {
            flash->SetActive(false);
        }
    });
}

void GameControllerUI::PulseTimer() {
    // Two loops of 0.1 s go up to 1.1 and back. The alarm drives the same scale, so there is no
    // pulse while it is on.
    if (timer && !isInAlarmMode) {
        engine::TransformTween::Scale(timer->transform(), 1.1f, PULSE_SECONDS)
            .SetLoops(2, engine::LoopType::Yoyo);
    }
}

void GameControllerUI::PlayDecreaseAnimation() {
    if (isInAlarmMode) {
        return;
    }
    Flash(maskDecrease.Get());
    PulseTimer();
}

void GameControllerUI::PlayIncreaseAnimation() {
    Flash(maskIncrease.Get());
    PulseTimer();
    if (!txtIncreaseTime) {
        return;
    }
    engine::Transform& label = txtIncreaseTime->transform();
    txtIncreaseTime->text = "+" + std::to_string(GameConst::BOOSTER_TIME);
    txtIncreaseTime->gameObject().SetActive(true);
    label.SetPosition(defaultPositionTextIncrease);
    label.SetLocalScale({1, 1, 1});
    engine::Vec3 to = defaultPositionTextIncrease + engine::Vec3{20, 50, 0};
    engine::TransformTween::Scale(label, 1.5f, 0.5).SetEase(engine::Ease::OutQuad);
    // The callback holds a Ref and a copy of the position, so it needs nothing from the screen
    // when it runs.
    engine::Ref<engine::Text> text(txtIncreaseTime);
    engine::Vec3 home = defaultPositionTextIncrease;
    engine::TransformTween::Move(label, to, 0.5)
        .SetEase(engine::Ease::OutQuad)
        .OnComplete([text, home] {
            if (text) {
                text->gameObject().SetActive(false);
                text->transform().SetPosition(home);
                text->transform().SetLocalScale({1, 1, 1});
            }
        });
}

void GameControllerUI::AddTime() {
    counter += GameConst::BOOSTER_TIME;
    // Comes before the animation, because PulseTimer does nothing while the alarm flag is set: if
    // the new time is above the limit, the pulse plays.
    CheckResetTimerToNormal();
    PlayIncreaseAnimation();
    ShowTime();
    if (toolBtnBoosterTime) {
        toolBtnBoosterTime->SetStatus();
    }
}

// After a revive of a legendary level: the 3-2-1, then the clock runs on from `counter`.
void GameControllerUI::RestartTimerAfterCountdown() {
    if (!isInLegendary) {
        return;
    }
    SetInteract(false);
    // Controls and clock come back together, so the 3-2-1 costs no seconds. Without a container
    // this runs at once.
    auto resume = [this] {
        SetInteract(true);
        StartModeLegendary();
    };
    if (countdownContainer) {
        countdownContainer->Show(resume);
    } else {
        resume();
    }
}

} // namespace game
