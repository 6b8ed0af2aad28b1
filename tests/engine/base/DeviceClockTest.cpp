/*
 * Checks that Unix seconds and civil dates convert both ways without loss, and that a fixed clock
 * applies its offset to local readings.
 */
#include "engine/base/DeviceClock.h"

#include <gtest/gtest.h>

using engine::CivilTime;
using engine::DeviceClock;
using engine::FixedClock;

TEST(DeviceClock, CivilRoundTripAcrossEras) {
    // The negative value is 1969-12-30 23:59:59, where days must be rounded down, not towards
    // zero.
    for (std::int64_t t : {std::int64_t{0}, std::int64_t{951782400}, std::int64_t{1798761599},
                           std::int64_t{-86401}, std::int64_t{4102444800}}) {
        EXPECT_EQ(DeviceClock::FromUtc(DeviceClock::ToUtc(t)), t) << t;
    }
    CivilTime leap = DeviceClock::ToUtc(951782400); // 2000-02-29 00:00 UTC
    EXPECT_EQ(leap.year, 2000);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
    EXPECT_EQ(leap.weekday, 2);
}

TEST(DeviceClock, LocalReadingFollowsTheOffset) {
    FixedClock clock(1798761599, 7 * 3600); // 2026-12-31 23:59:59 UTC
    // Seven hours on, this reads 06:59:59 on 1 January 2027.
    CivilTime local = clock.ToLocal(clock.NowUnix());
    EXPECT_EQ(local.year, 2027);
    EXPECT_EQ(local.month, 1);
    EXPECT_EQ(local.hour, 6);
    EXPECT_EQ(clock.FromLocal(local), clock.NowUnix());
}
