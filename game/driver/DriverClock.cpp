/*
 * Derives the current time from a fixed start, a whole-second offset and the stepped frame time,
 * and turns local date text into Unix seconds on the same clock.
 */
#include "game/driver/DriverClock.h"

#include <cmath>
#include <cstdio>

namespace game {

std::int64_t DriverClock::NowUnix() const {
    // Part seconds are dropped: 90 frames of 1/60 s add 1, not 1.5.
    return start + offset + static_cast<std::int64_t>(std::floor(stepped));
}

void DriverClock::SetNow(std::int64_t unixSeconds) {
    // Adds just the difference: at a reading of 1000, SetNow(1500) adds 500, and stepping goes on
    // from there.
    offset += unixSeconds - NowUnix();
}

std::optional<std::int64_t> DriverClock::ParseLocal(std::string_view text) const {
    engine::CivilTime t;
    char sep = 0;
    int used = 0;
    std::string copy(text);
    int n = std::sscanf(copy.c_str(), "%4d-%2d-%2d%c%2d:%2d%n", &t.year, &t.month, &t.day, &sep,
                        &t.hour, &t.minute, &used);
    if (n != 6 || (sep != 'T' && sep != ' ')) {
        return std::nullopt;
    }
    // Text left after the minutes must be exactly a seconds part: with ":45" after 16 characters,
    // used is 16, more is 3 and the size must be 19.
    if (static_cast<std::size_t>(used) < copy.size()) {
        int more = 0;
        if (std::sscanf(copy.c_str() + used, ":%2d%n", &t.second, &more) != 1 ||
            static_cast<std::size_t>(used + more) != copy.size()) {
            return std::nullopt;
        }
    }
    bool valid = t.year >= 1970 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
                 t.day <= 31 && t.hour >= 0 && t.hour < 24 && t.minute >= 0 && t.minute < 60 &&
                 t.second >= 0 && t.second < 60;
    if (!valid) {
        return std::nullopt;
    }
    // A day past the month's end (February 30th) does not come back as itself.
    engine::CivilTime back = engine::DeviceClock::ToUtc(engine::DeviceClock::FromUtc(t));
    if (back.day != t.day) {
        return std::nullopt;
    }
    return FromLocal(t);
}

} // namespace game
