/*
 * Checks the easing curves in two ways: every curve is held to exact values at and beyond its
 * ends, then single points are compared with values worked out from the formulas.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::Ease;
using engine::Evaluate;

TEST(EaseTest, EveryCurveStartsAtZeroAndLandsExactlyOnOne) {
    // Walks the enum by number, so it counts on the values running from 0 without gaps and on
    // InOutBack being last.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBack); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0.0), 0.0);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.0), 1.0);
        // Time outside 0 to 1 is clamped, even for curves that overshoot in between.
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.5), 1.0);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), -0.5), 0.0);
    }
}

TEST(EaseTest, PennerValuesAtKnownPoints) {
    struct Case {
        Ease ease;
        double t;
        double expected;
    };
    // The InOut cases use points off the middle where they can, since symmetry gives 0.5 there.
    // InOutCubic at 0.75 is 1 - 4 * 0.25^3 = 0.9375.
    const Case cases[] = {
        {Ease::Linear, 0.3, 0.3},
        {Ease::InSine, 0.5, 1 - std::cos(M_PI / 4)},
        {Ease::OutSine, 0.5, std::sin(M_PI / 4)},
        {Ease::InOutSine, 0.5, 0.5},
        {Ease::InQuad, 0.5, 0.25},
        {Ease::OutQuad, 0.5, 0.75},
        {Ease::InOutQuad, 0.25, 0.125},
        {Ease::InCubic, 0.5, 0.125},
        {Ease::OutCubic, 0.5, 0.875},
        {Ease::InOutCubic, 0.75, 0.9375},
        {Ease::InQuart, 0.5, 0.0625},
        {Ease::OutQuart, 0.5, 0.9375},
        {Ease::InOutQuart, 0.25, 0.03125},
        {Ease::InExpo, 0.5, 0.03125},
        {Ease::OutExpo, 0.5, 0.96875},
        {Ease::InOutExpo, 0.25, 0.015625},
        {Ease::InCirc, 0.5, 1 - std::sqrt(0.75)},
        {Ease::OutCirc, 0.5, std::sqrt(0.75)},
        {Ease::InOutCirc, 0.25, (1 - std::sqrt(0.75)) / 2},
        {Ease::InBack, 0.5, 2.70158 * 0.125 - 1.70158 * 0.25},
        {Ease::OutBack, 0.5, 1 + 2.70158 * -0.125 + 1.70158 * 0.25},
        {Ease::InOutBack, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-12);
    }
    // At 0.2 InBack is 2.70158 * 0.008 - 1.70158 * 0.04, about -0.046.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2), 0.0); // the back curves overshoot
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8), 1.0);
}
