#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine

namespace game {

// The badge of a booster button: the stock ("x3") while there is some, an advert sign when the
// booster must be paid by a rewarded advert, or an infinity sign when it is free. The button's
// clicks are handled by the gameplay screen; the badge only shows the cost.
class ToolButton : public engine::Component {
public:
    engine::Ref<engine::GameObject> quantityContainer;
    engine::Ref<engine::GameObject> adContainer;
    engine::Ref<engine::Text> txtQuantity;
    engine::Ref<engine::Image> infinity; // optional

    ~ToolButton() override;
    virtual int GetNumTool() const { return 0; }

    void SetStatus();
    void SetQuantity();
    void SetInfinity();
    void Hide();
    bool CanClick() const { return canClick; }
    void SetCanClick(bool value) { canClick = value; }

protected:
    // Finds the badge's parts by name below its object, so a layout wires them by naming them.
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    bool canClick = true;
};

} // namespace game
