#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class Animation;
class GameObject;
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace game {

class BasePopup;
class TapButton;

// The common shape of a popup, built hidden under a canvas: a full-screen dimmed backdrop that
// takes taps, and the animated object whose first child is the panel with its header and title.
struct PopupFrame {
    engine::GameObject* root = nullptr;
    TapButton* mask = nullptr;
    engine::Animation* anim = nullptr;
    engine::RectTransform* container = nullptr;
    engine::Text* title = nullptr;

    static PopupFrame Make(const std::string& name, engine::Transform& canvas,
                           engine::Vec2 panelSize, const std::string& title);
    // Fills the base popup's fields: backdrop, animation player and the two clips.
    void Bind(BasePopup& popup) const;
};

// A button with a picture and an optional label, centred at `position` in `parent`.
TapButton& MakeButton(engine::Transform& parent, const std::string& name, const std::string& sprite,
                      engine::Vec2 size, engine::Vec2 position, const std::string& label = {},
                      int labelSize = 46);

} // namespace game
