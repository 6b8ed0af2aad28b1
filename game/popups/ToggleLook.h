#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace engine {
class Sprite;
} // namespace engine

namespace game {

// The on and off pictures of a switch button, shown on the button's image.
class ToggleLook : public engine::Component {
public:
    std::shared_ptr<engine::Sprite> onSprite;
    std::shared_ptr<engine::Sprite> offSprite;

    bool IsOn() const { return on; }
    void SetToggle(bool value);

protected:
    bool WantsUpdate() const override { return false; }

private:
    bool on = true;
};

} // namespace game
