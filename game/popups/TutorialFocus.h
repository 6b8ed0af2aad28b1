#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"

namespace kit {
class KitButton;
} // namespace kit

namespace game {

// A full-screen overlay that darkens all but one opening; its "button" over the opening closes
// it.
class TutorialFocus : public engine::Component {
public:
    engine::Ref<kit::KitButton> button;
    engine::Event<TutorialFocus> OnClosed;

    void Show();
    void Hide();

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Connection buttonConnection;
};

} // namespace game
