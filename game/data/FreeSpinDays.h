#pragma once

#include <cstdint>
#include <string>

namespace game {

// The local dates on which the day's free spin was taken (the last few, newest first, under
// "spin_free_dates"), so that setting the device clock back and then forward again can start a
// new day but never gives a second free spin for a date that already had one.
class FreeSpinDays {
public:
    static constexpr const char* KEY = "spin_free_dates";
    static constexpr int KEEP = 14;

    // The local calendar date of `unixTime` as yyyymmdd.
    static int DateOf(std::int64_t unixTime);
    // Notes that the free spin of the date of `unixTime` was taken.
    static void Mark(std::int64_t unixTime);
    // Whether the free spin of the date of `unixTime` was already taken.
    static bool Used(std::int64_t unixTime);
};

} // namespace game
