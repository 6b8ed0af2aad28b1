#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Tracked.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animation;
class AnimationClip;
class Button;
class GameObject;
class Transform;
} // namespace engine

namespace game {

// The base of every popup: Show plays the authored open clip, Hide the close clip and then
// deactivates the popup, and a full-screen backdrop closes it on a tap while EnableClickMasking
// is set. A popup is a layout whose root carries the popup, a CanvasGroup, the backdrop "mask"
// (a Button) and the animated object "anim", whose first child is the panel; the creation
// set-up binds these by name when the popup is first active. Input to the popup is off while it
// closes, so a button cannot be pressed twice; Show during a close finishes that close first (its
// actions run), so every Hide's action runs exactly once and no backdrop is left behind.
class BasePopup : public engine::Component {
public:
    static constexpr const char* OPEN_CLIP = "Popup_In";
    static constexpr const char* CLOSE_CLIP = "Popup_Out";

    // Plays one of the game's sound cues by name; installed with the sound registry.
    static inline std::function<void(const std::string& cue)> cueSound;

    engine::Ref<engine::Button> mask;
    engine::Ref<engine::Animation> anim;
    // The open and close clips, held by `anim`.
    const engine::AnimationClip* popupInAnimationClip = nullptr;
    const engine::AnimationClip* popupOutAnimationClip = nullptr;
    bool EnableClickMasking = true;

    ~BasePopup() override;

    virtual void Show();
    virtual void Hide(std::function<void()> onFinish = {});
    virtual void HideAction();

    double OpenDuration() const;
    double CloseDuration() const;
    // The popup's panel: the first child of the animated object.
    engine::Transform* Container() const;
    bool IsClosing() const { return closing; }

    // Cues `cue` after `seconds` of this popup's time (dropped if it closes first).
    void CueSoundAfter(const std::string& cue, double seconds);
    // Instantiates the popup layout at `path` hidden under `parent` (a scene root when null);
    // null, with the reason logged, when the layout or its popup is missing.
    template <class P> static P* Create(const char* path, engine::Transform* parent = nullptr) {
        engine::GameObject* root = InstantiateHidden(path, parent);
        P* popup = root ? root->GetComponent<P>() : nullptr;
        ReportMissing(popup != nullptr, path);
        return popup;
    }

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

    // The creation set-up; the base one wires the backdrop. Popups whose backdrop does nothing
    // override it without calling it.
    virtual void OnCreate();
    // The base set-up: the backdrop's tap closes the popup while EnableClickMasking is set.
    void SetUpBackdrop();

private:
    static engine::GameObject* InstantiateHidden(const char* path, engine::Transform* parent);
    static void ReportMissing(bool found, const char* path);
    void BindFrame();
    engine::Routine Closing(double seconds);
    void FinishClose();
    void SetInteractable(bool value);

    engine::Connection maskConnection;
    engine::RoutineHandle closeRoutine;
    std::vector<std::function<void()>> pendingFinish;
    bool closing = false;
};

} // namespace game
