#pragma once

#include "engine/base/DeviceClock.h"

#include <cstdint>
#include <string>

namespace kit {

// Unix time, day boundaries and the text forms of durations and clock times, all read from the
// device clock (engine::DeviceClock::Current()). Durations below zero are shown as zero.
class TimeUtils {
public:
    static std::int64_t GetCurrentTime();
    static std::int64_t GetCurrentTimeUtc();
    // Whole seconds from now to the first instant of the next local date: local midnight, or
    // the moment the clock jumps past it where midnight is skipped.
    static std::int32_t GetSecondsUntilNextDay();
    static std::int64_t GetSecondsUntilNextDayUtc();
    // Whether the local calendar date of `unixTime` differs from today's; any difference counts,
    // so a clock set back starts a new day too.
    static bool IsNewDay(std::int64_t unixTime);
    static bool IsNewDayUtc(std::int64_t unixTimeUtc);

    // "hh:mm:ss" of the duration with whole days dropped: 90000 gives "01:00:00".
    static std::string FormatSecondAsTime(std::int64_t seconds);
    // "{hours}H {mm}M ", trailing space included: 3725 gives "1H 02M ".
    static std::string FormatSecondAsTimeHM(std::int64_t seconds);
    // "{mm}:{ss}" with the minutes not capped at 59: 3725 gives "62:05".
    static std::string FormatSecondAsCountdownTimer(std::int64_t seconds);
    // "hh:mm:ss" on the 12-hour clock (01 to 12, no AM/PM mark) of a calendar reading.
    static std::string FormatDateTimeAsTime(const engine::CivilTime& dateTime);
    // The same for the UTC clock time of a Unix time.
    static std::string FormatDateTimeAsTime(std::int64_t unixTime);
    static std::string FormatDateTimeAsTimeUtc(std::int64_t unixTimeUtc);
};

} // namespace kit
