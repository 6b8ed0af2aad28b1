#pragma once

#include "game/main/hud/ToolButton.h"

namespace game {

// The add-time button's badge: the player's add-time boosters in stock.
class BoosterTimeButton : public ToolButton {
public:
    int GetNumTool() const override;
};

} // namespace game
