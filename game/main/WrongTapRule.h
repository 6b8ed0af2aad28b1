#pragma once

namespace game {

// What a counted wrong tap does to the hearts. In a legendary level whose countdown is about to
// run out, the last heart is spared: the time penalty of the same tap ends the level by time,
// so only the out-of-time popup opens.
class WrongTapRule {
public:
    struct Outcome {
        int heart = 0;
        bool showHeartVfx = true; // false exactly when the last heart was spared
    };
    // Below this many seconds on the countdown the time penalty alone ends a legendary level.
    static constexpr int TIMEOUT_THRESHOLD = 6;

    static Outcome Apply(int currentHeart, bool isLegendary, int counter);
};

} // namespace game
