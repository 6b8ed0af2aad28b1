#pragma once

#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "game/popups/BasePopup.h"

#include <array>
#include <functional>

namespace engine {
class Animation;
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace kit {
class KitButton;
} // namespace kit

namespace game {

// The lucky wheel: a free spin a day (plus the banked ones), an advert spin an hour, the
// reward credited when the wheel starts, a five-second turn onto the drawn segment with chase
// lights, then the claim popup. Layout "UI/SpinPopup".
class SpinPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "UI/SpinPopup";
    static constexpr double SPIN_DURATION = 5;
    static constexpr double LAMP_STEP = 0.125;
    static constexpr int TURNS_DEGREES = 3600;

    engine::Ref<kit::KitButton> btn_close, btn_spin, btn_spin_ad;
    engine::Ref<engine::GameObject> lockButton_container, highlight_container;
    engine::Ref<engine::GameObject> rotate_container; // the wheel, turned about z
    engine::Ref<engine::Text> txt_spinFree, txt_remain, txt_remain_ad_lock, txt_hint, txt_piece;
    engine::Ref<engine::Animation> catHand, spinHighlight;
    engine::Event<SpinPopup> OnClosed;
    bool running = false;
    engine::Event<SpinPopup> OnChangeRunning;
    std::array<int, 6> angles{};
    std::array<int, 6> rates{};

    SpinPopup();
    static SpinPopup* Create(engine::Transform* parent = nullptr);

    void Show() override;
    void Hide(std::function<void()> onFinish = {}) override;
    void CheckSpin();
    void StartSpin(std::function<void()> onFinish);
    void Claim(int index);
    void ClaimEf(int index);
    int ValidNumberSpin(int index) const;
    void UpdateItemView();
    void DoAnimCatHand();
    // The taps of the free and advert buttons.
    void SpinFree();
    void SpinAds();
    int LastSegment() const { return lastSegment; }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void SetRunning(bool value);
    engine::Routine Spinning(int index, std::function<void()> onFinish);
    engine::Routine ChaseLights();
    engine::Routine FreeCountdown();
    engine::Routine AdCountdown();

    std::vector<engine::Connection> connections;
    engine::RoutineHandle freeCountdown, adCountdown;
    int lastSegment = -1;
    bool waitingForAdvert = false;
};

} // namespace game
