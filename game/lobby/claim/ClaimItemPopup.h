#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "game/popups/BasePopup.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace kit {
class KitButton;
} // namespace kit

namespace game {

// The lobby's reward popup: one booster reward (hints, hint pieces, add-time or a free spin) with
// its amount. Callers add actions that run once, when this showing closes. For the progress
// reward the hint icon can fly to a place on the lobby after the claim. Layout
// "UI/ClaimItemPopup".
class ClaimItemPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "UI/ClaimItemPopup";
    static constexpr double FADE_TIME = 0.25;
    static constexpr double FLY_DELAY = 0.35;
    static constexpr double FLY_TIME = 1.0;
    static constexpr float FLY_SCALE = 0.35f;
    static constexpr double FLIGHT_END = FLY_DELAY + FLY_TIME;

    engine::Ref<engine::GameObject> hintObject, pieceHintObject, timeUpObject, spinObject;
    std::vector<engine::Ref<engine::Text>> txts_quantity;
    engine::Ref<kit::KitButton> btn_claim;
    engine::Event<ClaimItemPopup> OnClosed;
    bool isMoving = false;
    // The target's position in screen pixels.
    engine::Vec3 targetPosition;
    engine::Vec2 savedPositionHint;
    engine::Vec3 savedScaleHint{1, 1, 1};
    int savedIndexHint = 0;
    // The object whose transform is the hint's parent.
    engine::Ref<engine::GameObject> parentOfObject;
    std::function<void()> onMoveEndToTarget;

    ~ClaimItemPopup() override;
    // The popup of the current scene, found once (inactive ones included).
    static ClaimItemPopup* Instance();
    static ClaimItemPopup* Create(engine::Transform* parent = nullptr);

    void ShowHint(int n);
    void ShowPieceHint(int n);
    void ShowTimeUp(int n);
    void ShowSpin(int n);
    void Show() override;
    void SetEnableButtonClaim(bool value);
    void ListenCloseInSession(std::function<void()> action);
    void SetPositionDoMoveObject(engine::Transform& target, std::function<void()> action);
    void Claim();
    void Hide(std::function<void()> onFinish = {}) override;
    void HideAction() override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    void ShowOnly(engine::GameObject* display, int n);
    void Fly();
    void RestoreHint();

    engine::Connection claimConnection;
    std::vector<engine::Connection> sessionActions;
};

} // namespace game
