/*
 * Maps tween time to eased progress. Evaluate settles both ends itself and otherwise picks a
 * formula. The power, exponential and circular curves are written once as an in curve; the out
 * form is that curve mirrored, and the in-out form joins two half-size copies through InOut.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double PI = std::numbers::pi;

double InOut(double t, double (*in)(double)) {
    // With InQuad, 0.25 gives 0.5 * 0.5 / 2 = 0.125, and 0.75 gives 1 - 0.125 = 0.875.
    return t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}
double InQuad(double t) {
    return t * t;
}
double InCubic(double t) {
    return t * t * t;
}
double InQuart(double t) {
    return t * t * t * t;
}
double InExpo(double t) {
    // Without the zero case the curve would begin at 2^-10, about 0.001.
    return t <= 0 ? 0 : std::pow(2, 10 * t - 10);
}
double InCirc(double t) {
    return 1 - std::sqrt(1 - t * t);
}
double InSine(double t) {
    return 1 - std::cos(t * PI / 2);
}

// Mode 0 eases in, 1 eases out, and other values do both. Results can leave the range 0 to 1: with
// s = 1.70158, easing in at t = 0.5 gives about -0.088.
double Back(double t, double s, int mode) {
    if (mode == 0) {
        return (s + 1) * t * t * t - s * t * t;
    }
    if (mode == 1) {
        double u = t - 1;
        return 1 + (s + 1) * u * u * u + s * u * u;
    }
    double s2 = s * 1.525;
    // Both halves reach 0.5 at t = 0.5, so the curve has no jump there.
    if (t < 0.5) {
        return (std::pow(2 * t, 2) * ((s2 + 1) * 2 * t - s2)) / 2;
    }
    return (std::pow(2 * t - 2, 2) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
}

} // namespace

double Evaluate(Ease ease, double t, double overshoot) {
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return InSine(t);
    case Ease::OutSine:
        return std::sin(t * PI / 2);
    case Ease::InOutSine:
        return -(std::cos(PI * t) - 1) / 2;
    case Ease::InQuad:
        return InQuad(t);
    case Ease::OutQuad:
        return 1 - InQuad(1 - t);
    case Ease::InOutQuad:
        return InOut(t, InQuad);
    case Ease::InCubic:
        return InCubic(t);
    case Ease::OutCubic:
        return 1 - InCubic(1 - t);
    case Ease::InOutCubic:
        return InOut(t, InCubic);
    case Ease::InQuart:
        return InQuart(t);
    case Ease::OutQuart:
        return 1 - InQuart(1 - t);
    case Ease::InOutQuart:
        return InOut(t, InQuart);
    case Ease::InExpo:
        return InExpo(t);
    case Ease::OutExpo:
        return 1 - InExpo(1 - t);
    case Ease::InOutExpo:
        return InOut(t, InExpo);
    case Ease::InCirc:
        return InCirc(t);
    case Ease::OutCirc:
        return 1 - InCirc(1 - t);
    case Ease::InOutCirc:
        return InOut(t, InCirc);
    case Ease::InBack:
        return Back(t, overshoot, 0);
    case Ease::OutBack:
        return Back(t, overshoot, 1);
    case Ease::InOutBack:
        return Back(t, overshoot, 2);
    }
    // Reached only by a value outside the enum, which then runs linearly.
    return t;
}

} // namespace engine
