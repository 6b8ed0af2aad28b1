/*
 * Checks duration and clock formatting, and the rules for when a new day begins, locally and in
 * UTC. Day tests install a fixed clock, build instants from local readings with LocalAt, and ask
 * whether the date has changed or how many seconds remain. Two later tests switch the TZ variable
 * to real zones, where a day can be 23 hours long or have no midnight. TZ and the device clock
 * belong to the whole process, so those tests put TZ back themselves and TearDown resets the
 * clock.
 */
#include "kit/utils/TimeUtils.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

using engine::CivilTime;
using engine::DeviceClock;
using engine::FixedClock;
using kit::TimeUtils;

namespace {

// Installs a fixed clock for one test and puts the system clock back afterwards.
class TimeUtilsTest : public ::testing::Test {
protected:
    // DeviceClock takes ownership, so the returned reference, used to move the time, is good only
    // until another clock is installed.
    FixedClock& Install(std::int64_t now, std::int32_t offset) {
        auto clock = std::make_unique<FixedClock>(now, offset);
        FixedClock& ref = *clock;
        DeviceClock::Install(std::move(clock));
        return ref;
    }
    void TearDown() override { DeviceClock::Install(nullptr); }
};

// Unix seconds of a local reading in a zone with a fixed offset.
std::int64_t LocalAt(int offset, int year, int month, int day, int hour, int minute, int second) {
    // Reads the local time as if it were UTC and then takes off the offset. With +7 hours, 06:00
    // on the 9th becomes 23:00 UTC on the 8th.
    return DeviceClock::FromUtc({year, month, day, hour, minute, second}) - offset;
}

} // namespace

TEST(TimeUtilsFormat, DurationsAndClockTimes) {
    // Minutes are not folded into hours: 3725 is 62 * 60 + 5.
    EXPECT_EQ(TimeUtils::FormatSecondAsCountdownTimer(3725), "62:05");
    EXPECT_EQ(TimeUtils::FormatSecondAsCountdownTimer(9), "00:09");
    // Hours are unpadded, minutes have two digits, and the result ends with a space.
    EXPECT_EQ(TimeUtils::FormatSecondAsTimeHM(3725), "1H 02M ");
    EXPECT_EQ(TimeUtils::FormatSecondAsTimeHM(30 * 3600 + 60), "30H 01M ");
    // 90000 seconds is 25 hours, and this format wraps at 24 to show 01, whereas the HM format
    // above shows 30 hours in full.
    EXPECT_EQ(TimeUtils::FormatSecondAsTime(90000), "01:00:00");
    EXPECT_EQ(TimeUtils::FormatSecondAsTime(3725), "01:02:05");
    // Negative durations are shown as zero.
    EXPECT_EQ(TimeUtils::FormatSecondAsTime(-5), "00:00:00");
    CivilTime t{2024, 5, 1, 13, 5, 9};
    // A 12-hour reading without AM or PM: 13 becomes 01, and both 0 and 12 become 12.
    EXPECT_EQ(TimeUtils::FormatDateTimeAsTime(t), "01:05:09");
    t.hour = 0;
    EXPECT_EQ(TimeUtils::FormatDateTimeAsTime(t), "12:05:09");
    t.hour = 12;
    EXPECT_EQ(TimeUtils::FormatDateTimeAsTime(t), "12:05:09");
    EXPECT_EQ(TimeUtils::FormatDateTimeAsTime(DeviceClock::FromUtc({2024, 5, 1, 23, 0, 1})),
              "11:00:01");
}

TEST_F(TimeUtilsTest, ANewDayBeginsAtLocalMidnightInEveryZone) {
    // Includes an offset with 45 minutes and the far ends +14 and -12, where the local and UTC
    // dates often differ.
    for (int offset : {0, 7 * 3600, -5 * 3600, 5 * 3600 + 45 * 60, 14 * 3600, -12 * 3600}) {
        SCOPED_TRACE(offset);
        std::int64_t stored = LocalAt(offset, 2024, 3, 9, 6, 0, 0);
        FixedClock& clock = Install(LocalAt(offset, 2024, 3, 9, 23, 59, 59), offset);
        EXPECT_FALSE(TimeUtils::IsNewDay(stored));
        // One second after the previous reading, but on the next local date.
        clock.Set(LocalAt(offset, 2024, 3, 10, 0, 0, 0));
        EXPECT_TRUE(TimeUtils::IsNewDay(stored));
        clock.Set(LocalAt(offset, 2024, 3, 8, 12, 0, 0));
        EXPECT_TRUE(TimeUtils::IsNewDay(stored)) << "a clock set back is a new day too";
    }
}

TEST_F(TimeUtilsTest, SecondsUntilMidnightLocalAndUtc) {
    for (int offset : {0, 7 * 3600, -5 * 3600}) {
        Install(LocalAt(offset, 2024, 12, 31, 23, 59, 30), offset);
        EXPECT_EQ(TimeUtils::GetSecondsUntilNextDay(), 30) << offset;
    }
    // Local time is already 05:00 on 2 June, 19 hours from its midnight. The 7200 seconds expected
    // count to midnight UTC instead.
    Install(DeviceClock::FromUtc({2024, 6, 1, 22, 0, 0}), 7 * 3600);
    EXPECT_EQ(TimeUtils::GetSecondsUntilNextDayUtc(), 7200);
    EXPECT_TRUE(TimeUtils::IsNewDayUtc(DeviceClock::FromUtc({2024, 5, 31, 23, 59, 59})));
    EXPECT_FALSE(TimeUtils::IsNewDayUtc(DeviceClock::FromUtc({2024, 6, 1, 0, 0, 0})));
}

TEST_F(TimeUtilsTest, TheSystemClockFollowsARealZoneAcrossMidnightAndAClockChange) {
    const char* old = getenv("TZ");
    // Copied because the pointer from getenv may no longer be good once setenv changes the
    // variable.
    std::string previous = old ? old : "";
    setenv("TZ", "America/New_York", 1);
    // Makes the C library read TZ again.
    tzset();
    // A fixed "now" cannot be had from the system clock, so check the zone through the
    // day arithmetic it feeds: 2024-03-10 is 23 hours long in New York.
    engine::SystemClock zone;
    std::int64_t lateOnNinth = zone.FromLocal({2024, 3, 9, 23, 59, 0});
    std::int64_t tenth = zone.FromLocal({2024, 3, 10, 0, 0, 0});
    std::int64_t eleventh = zone.FromLocal({2024, 3, 11, 0, 0, 0});
    EXPECT_EQ(tenth - lateOnNinth, 60);
    // The clock jumps from 02:00 to 03:00 on the 10th, so the two midnights are 23 hours apart.
    EXPECT_EQ(eleventh - tenth, 23 * 3600);
    EXPECT_EQ(zone.ToLocal(tenth).day, 10);
    EXPECT_EQ(zone.ToLocal(tenth - 1).day, 9);

    DeviceClock::Install(nullptr);
    std::int64_t now = TimeUtils::GetCurrentTime();
    EXPECT_FALSE(TimeUtils::IsNewDay(now));
    std::int32_t left = TimeUtils::GetSecondsUntilNextDay();
    EXPECT_GT(left, 0);
    // A day lasts 25 hours when clocks go back, so 24 would be too tight a bound.
    EXPECT_LE(left, 25 * 3600);
    EXPECT_EQ(zone.ToLocal(now + left).hour, 0);
    EXPECT_EQ(zone.ToLocal(now + left).minute, 0);
    EXPECT_TRUE(TimeUtils::IsNewDay(now + left));

    // A variable that was not set before is removed, not left as an empty string.
    old ? setenv("TZ", previous.c_str(), 1) : unsetenv("TZ");
    tzset();
}

namespace {

// A fixed "now" read in the machine's zone (TZ), so a test can stand on a chosen date of a real
// zone.
class FixedNowInSystemZone final : public DeviceClock {
public:
    explicit FixedNowInSystemZone(std::int64_t now) : now(now) {}
    std::int64_t NowUnix() const override { return now; }
    // The offset is looked up for the instant asked about, so it changes across a clock jump;
    // FixedClock has one offset throughout.
    std::int32_t UtcOffsetAt(std::int64_t t) const override { return zone.UtcOffsetAt(t); }

private:
    std::int64_t now;
    engine::SystemClock zone;
};

} // namespace

// On these dates the local clock jumps from 00:00 straight to 01:00, so the next day begins at
// 01:00 local time: noon is 12 hours before it and 23:30 half an hour.
TEST_F(TimeUtilsTest, TheNextDayBeginsAtTheFirstInstantOfTheNextDateWhenMidnightIsSkipped) {
    struct Case {
        const char* zone;
        int year, month, day;
        std::int32_t utcOffset; // before the jump
    };
    const Case cases[] = {{"America/Santiago", 2024, 9, 7, -4 * 3600},
                          {"America/Havana", 2024, 3, 9, -5 * 3600},
                          {"Atlantic/Azores", 2024, 3, 30, -1 * 3600},
                          {"America/Sao_Paulo", 2018, 11, 3, -3 * 3600}};
    const char* old = getenv("TZ");
    std::string previous = old ? old : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        setenv("TZ", c.zone, 1);
        tzset();
        // Noon lies before the jump, so the old offset applies.
        std::int64_t noon = LocalAt(c.utcOffset, c.year, c.month, c.day, 12, 0, 0);
        DeviceClock::Install(std::make_unique<FixedNowInSystemZone>(noon));
        // Subtracting clock readings, 01:00 minus 12:00, would give 13 hours; the elapsed time is
        // 12 because the hour from 00:00 does not exist.
        EXPECT_EQ(TimeUtils::GetSecondsUntilNextDay(), 12 * 3600);
        std::int64_t late = LocalAt(c.utcOffset, c.year, c.month, c.day, 23, 30, 0);
        DeviceClock::Install(std::make_unique<FixedNowInSystemZone>(late));
        std::int32_t left = TimeUtils::GetSecondsUntilNextDay();
        EXPECT_EQ(left, 1800);
        // One second before the boundary is 23:59:59 on the same date. The next second already
        // reads 01:00 on the new date.
        EXPECT_FALSE(TimeUtils::IsNewDay(late + left - 1));
        EXPECT_TRUE(TimeUtils::IsNewDay(late + left));
    }
    old ? setenv("TZ", previous.c_str(), 1) : unsetenv("TZ");
    tzset();
}
