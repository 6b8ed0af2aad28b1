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
    // `countdownNearlyOut`: the countdown is so low that the tap's time penalty alone ends it
    // (the gameplay screen's IsTimeoutThreshold).
    static Outcome Apply(int currentHeart, bool isLegendary, bool countdownNearlyOut);
};

} // namespace game
