/*
 * Answers questions about day boundaries and formats durations and clock times. The local
 * functions convert through the current device clock, while the UTC ones use plain 86400-second
 * arithmetic or the static conversion. The duration formatters clamp negatives to zero before
 * dividing, and the clock-time overloads all end in the one that takes a calendar reading.
 */
#include "kit/utils/TimeUtils.h"

#include <algorithm>
#include <cstdio>

namespace kit {
namespace {

using engine::CivilTime;
using engine::DeviceClock;

bool SameDate(const CivilTime& a, const CivilTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The width is a minimum, so larger values are not cut. Three 64-bit numbers of up to 20
// characters, two colons and the terminator need 63 of the 64 bytes.
std::string TwoDigits(std::int64_t a, std::int64_t b, std::int64_t c) {
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(a),
                  static_cast<long long>(b), static_cast<long long>(c));
    return text;
}

} // namespace

std::int64_t TimeUtils::GetCurrentTime() {
    return DeviceClock::Current().NowUnix();
}

// The same reading as GetCurrentTime, because Unix seconds carry no time zone.
std::int64_t TimeUtils::GetCurrentTimeUtc() {
    return DeviceClock::Current().NowUnix();
}

std::int32_t TimeUtils::GetSecondsUntilNextDay() {
    const DeviceClock& clock = DeviceClock::Current();
    std::int64_t now = clock.NowUnix();
    CivilTime today = clock.ToLocal(now);
    std::int64_t todayNumber = DeviceClock::DaysFromCivil(today.year, today.month, today.day);
    // Compares day numbers rather than day-of-month fields, so the 1st of a month counts as later
    // than the 31st before it.
    auto isLater = [&](std::int64_t t) {
        CivilTime local = clock.ToLocal(t);
        return DeviceClock::DaysFromCivil(local.year, local.month, local.day) > todayNumber;
    };
    // The next day begins at the first instant whose local date is a later one. Local midnight
    // itself does not exist where the clock jumps at midnight, so search for that instant
    // instead of converting a midnight reading: no local day is longer than 26 hours.
    std::int64_t before = now;
    std::int64_t after = now + 26 * 3600;
    // Throughout, `before` is not yet on a later date and `after` is. The 93600-second span is
    // halved until the two are adjacent, at most 17 rounds, leaving `after` as the first second of
    // the new day. The result is therefore at least 1.
    while (after - before > 1) {
        std::int64_t middle = before + (after - before) / 2;
        (isLater(middle) ? after : before) = middle;
    }
    return static_cast<std::int32_t>(after - now);
}

std::int64_t TimeUtils::GetSecondsUntilNextDayUtc() {
    std::int64_t now = DeviceClock::Current().NowUnix();
    // The second modulo keeps times before 1970 in range: -1 gives 86399, so one second remains.
    // Exactly at midnight the result is a full 86400, not 0.
    std::int64_t intoDay = ((now % 86400) + 86400) % 86400;
    return 86400 - intoDay;
}

bool TimeUtils::IsNewDay(std::int64_t unixTime) {
    const DeviceClock& clock = DeviceClock::Current();
    return !SameDate(clock.ToLocal(unixTime), clock.ToLocal(clock.NowUnix()));
}

bool TimeUtils::IsNewDayUtc(std::int64_t unixTimeUtc) {
    return !SameDate(DeviceClock::ToUtc(unixTimeUtc),
                     DeviceClock::ToUtc(DeviceClock::Current().NowUnix()));
}

std::string TimeUtils::FormatSecondAsTime(std::int64_t seconds) {
    // Division and remainder keep the sign in C++, so a negative duration would otherwise print
    // minus signs inside the fields.
    seconds = std::max<std::int64_t>(seconds, 0);
    return TwoDigits(seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
}

std::string TimeUtils::FormatSecondAsTimeHM(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    char text[48];
    std::snprintf(text, sizeof text, "%lldH %02lldM ", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60));
    return text;
}

std::string TimeUtils::FormatSecondAsCountdownTimer(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                  static_cast<long long>(seconds % 60));
    return text;
}

std::string TimeUtils::FormatDateTimeAsTime(const CivilTime& dateTime) {
    // Hours 0 and 12 both leave remainder 0 and show as 12; 13 shows as 01.
    int hour12 = dateTime.hour % 12 == 0 ? 12 : dateTime.hour % 12;
    return TwoDigits(hour12, dateTime.minute, dateTime.second);
}

std::string TimeUtils::FormatDateTimeAsTime(std::int64_t unixTime) {
    return FormatDateTimeAsTime(DeviceClock::ToUtc(unixTime));
}

std::string TimeUtils::FormatDateTimeAsTimeUtc(std::int64_t unixTimeUtc) {
    return FormatDateTimeAsTime(DeviceClock::ToUtc(unixTimeUtc));
}

} // namespace kit
