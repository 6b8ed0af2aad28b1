#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"

namespace engine {
class GameObject;
} // namespace engine

namespace game {

// A badge on a button, switched on and off by the screen that owns the button.
class IconClaim : public engine::Component {
public:
    engine::Ref<engine::GameObject> notiIcon;

    void SetEnableIcon(bool value);

protected:
    // The badge starts hidden.
    void Awake() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace game
