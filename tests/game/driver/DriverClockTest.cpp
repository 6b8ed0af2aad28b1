/*
 * Checks that the driver's clock runs on the time it is stepped by, and that its date parser
 * accepts real local dates and nothing else.
 */
#include "game/driver/DriverClock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DriverClock, MovesWithSteppedTimeAndTheCommandsShiftIt) {
    game::DriverClock clock(1000);
    // Half a second does not show yet in whole seconds, but it is kept: the second half brings
    // 1000 to 1001.
    clock.Advance(0.5);
    EXPECT_EQ(clock.NowUnix(), 1000);
    clock.Advance(0.5);
    EXPECT_EQ(clock.NowUnix(), 1001);
    clock.Shift(-1);
    EXPECT_EQ(clock.NowUnix(), 1000);
    clock.SetNow(5000);
    clock.Advance(2);
    EXPECT_EQ(clock.NowUnix(), 5002);
}

TEST(DriverClock, ReadsLocalDatesAndRefusesImpossibleOnes) {
    game::DriverClock clock(0);
    auto at = [&](const char* text) { return clock.ParseLocal(text); };
    ASSERT_TRUE(at("2026-01-02T03:04:05"));
    engine::CivilTime t = clock.ToLocal(*at("2026-01-02T03:04:05"));
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.day, 2);
    EXPECT_EQ(t.hour, 3);
    EXPECT_EQ(t.second, 5);
    EXPECT_EQ(*at("2026-01-02 03:04"), *at("2026-01-02T03:04:00"));
    // Rejected are days and months that do not exist, hour 24, a date without a time, a dangling
    // colon and a zone suffix, so trailing text is not ignored.
    for (const char* bad : {"2026-02-30T10:00", "2026-13-01T10:00", "2026-01-01T24:00",
                            "2026-01-01", "2026-01-01T10:00:", "2026-01-01T10:00:00Z", "soon"}) {
        EXPECT_FALSE(at(bad)) << bad;
    }
}

} // namespace
