#pragma once

#include "engine/core/Component.h"

namespace game {

// The gameplay screen around a level. For now it holds what level play reads of it: the
// legendary countdown.
class GameControllerUI : public engine::Component {
public:
    // Below this many seconds a wrong tap's time penalty alone ends a legendary level.
    static constexpr int TIMEOUT_THRESHOLD = 6;

    // Remaining seconds of the legendary countdown.
    int counter = 0;

    bool IsTimeoutThreshold() const { return counter < TIMEOUT_THRESHOLD; }

protected:
    bool WantsUpdate() const override { return false; }
};

} // namespace game
