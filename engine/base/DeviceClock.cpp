/*
 * Converts between Unix seconds and calendar readings with integer arithmetic alone, and holds the
 * one clock the process reads. Local conversions are the UTC ones shifted by UtcOffsetAt, the
 * virtual call in which a clock states its zone. Install destroys the clock it replaces, so a
 * reference taken from Current() must not be kept across it.
 */
#include "engine/base/DeviceClock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

std::unique_ptr<DeviceClock>& Slot() {
    static std::unique_ptr<DeviceClock> clock = std::make_unique<SystemClock>();
    return clock;
}

// Rounds toward negative infinity, where plain division rounds toward zero, so moments before 1970
// land on the right day: second -1 gives day -1 and leaves 86399, which reads as 23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace

std::int64_t DeviceClock::DaysFromCivil(int year, int month, int day) {
    // Howard Hinnant's days_from_civil.
    std::int64_t y = year - (month <= 2 ? 1 : 0);
    std::int64_t era = FloorDiv(y, 400);
    std::int64_t yoe = y - era * 400;
    // Months count from March (0) to February (11), with January and February moved to the
    // previous year, so a leap day comes last and shifts no other date. 1970-01-01 becomes year
    // 1969, month 10, day of year 306.
    std::int64_t mp = (month + 9) % 12;
    std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilTime DeviceClock::ToUtc(std::int64_t unixSeconds) {
    std::int64_t days = FloorDiv(unixSeconds, 86400);
    std::int64_t secs = unixSeconds - days * 86400;
    // Howard Hinnant's civil_from_days.
    std::int64_t z = days + 719468;
    std::int64_t era = FloorDiv(z, 146097);
    std::int64_t doe = z - era * 146097;
    std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    std::int64_t mp = (5 * doy + 2) / 153;
    CivilTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    std::int64_t wd = (days + 4) % 7;
    t.weekday = static_cast<int>(wd < 0 ? wd + 7 : wd);
    return t;
}

std::int64_t DeviceClock::FromUtc(const CivilTime& utc) {
    return DaysFromCivil(utc.year, utc.month, utc.day) * 86400 + utc.hour * 3600 + utc.minute * 60 +
           utc.second;
}

CivilTime DeviceClock::ToLocal(std::int64_t unixSeconds) const {
    return ToUtc(unixSeconds + UtcOffsetAt(unixSeconds));
}

std::int64_t DeviceClock::FromLocal(const CivilTime& local) const {
    std::int64_t asUtc = FromUtc(local);
    // The offset depends on the moment; two passes settle it except inside a DST gap.
    std::int64_t guess = asUtc - UtcOffsetAt(asUtc);
    // With clocks going from UTC-5 to UTC-4 at 07:00 UTC, local 03:30 first guesses 08:30 UTC, and
    // the offset there gives 07:30.
    return asUtc - UtcOffsetAt(guess);
}

DeviceClock& DeviceClock::Current() {
    return *Slot();
}

void DeviceClock::Install(std::unique_ptr<DeviceClock> clock) {
    Slot() = clock ? std::move(clock) : std::make_unique<SystemClock>();
}

std::int64_t SystemClock::NowUnix() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::int32_t SystemClock::UtcOffsetAt(std::int64_t unixSeconds) const {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        // A time that can't be converted is read as UTC.
        return 0;
    }
    return static_cast<std::int32_t>(local.tm_gmtoff);
}

} // namespace engine
