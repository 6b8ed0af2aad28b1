#pragma once

#include <cstdint>
#include <memory>

namespace engine {

// A calendar reading of a moment, in some time zone.
struct CivilTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4; // 0 = Sunday; 1970-01-01 was a Thursday
};

// The device's wall clock: "now" as Unix seconds and the local time zone. The game reads it
// through DeviceClock::Current(); tests install their own clock to set the date, the time of
// day and the zone.
class DeviceClock {
public:
    virtual ~DeviceClock() = default;

    // Unix time in whole seconds (UTC based, independent of the zone).
    virtual std::int64_t NowUnix() const = 0;
    // Seconds to add to a UTC moment to read it on the local wall clock at that moment.
    virtual std::int32_t UtcOffsetAt(std::int64_t unixSeconds) const = 0;

    CivilTime ToLocal(std::int64_t unixSeconds) const;
    static CivilTime ToUtc(std::int64_t unixSeconds);
    // Unix seconds of the given UTC calendar reading.
    static std::int64_t FromUtc(const CivilTime& utc);
    // Unix seconds of the given local calendar reading (the offset at that moment applied).
    std::int64_t FromLocal(const CivilTime& local) const;

    // Days since 1970-01-01 of a calendar date (proleptic Gregorian).
    static std::int64_t DaysFromCivil(int year, int month, int day);

    static DeviceClock& Current();
    // Installs a clock (nullptr restores the system clock).
    static void Install(std::unique_ptr<DeviceClock> clock);
};

// The machine's clock and time zone (localtime_r).
class SystemClock final : public DeviceClock {
public:
    std::int64_t NowUnix() const override;
    std::int32_t UtcOffsetAt(std::int64_t unixSeconds) const override;
};

// A clock that stands where it is set, in a zone with a fixed offset; for tests.
class FixedClock final : public DeviceClock {
public:
    explicit FixedClock(std::int64_t now = 0, std::int32_t utcOffsetSeconds = 0)
        : now(now), offset(utcOffsetSeconds) {}
    std::int64_t NowUnix() const override { return now; }
    std::int32_t UtcOffsetAt(std::int64_t) const override { return offset; }

    void Set(std::int64_t value) { now = value; }
    void Advance(std::int64_t seconds) { now += seconds; }
    void SetUtcOffset(std::int32_t seconds) { offset = seconds; }

private:
    std::int64_t now;
    std::int32_t offset;
};

} // namespace engine
