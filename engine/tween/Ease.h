#pragma once

namespace engine {

// The standard Penner easing curves.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
};

constexpr double DEFAULT_BACK_OVERSHOOT = 1.70158;

// Eased progress for t in [0, 1]. Exactly 0 at t <= 0 and exactly 1 at t >= 1, so a tween lands
// on its end value. `overshoot` shapes the back curves only.
double Evaluate(Ease ease, double t, double overshoot = DEFAULT_BACK_OVERSHOOT);

} // namespace engine
