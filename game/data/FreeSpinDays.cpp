/*
 * Keeps the free-spin dates as comma-separated text in Prefs, which Mark rewrites and Used
 * searches, both by the local date of the time they are given.
 */
#include "game/data/FreeSpinDays.h"

#include "engine/base/DeviceClock.h"
#include "engine/store/Prefs.h"

#include <sstream>
#include <vector>

namespace game {
namespace {

// The stored dates; anything that is not a date is dropped.
std::vector<int> Stored() {
    std::vector<int> dates;
    std::stringstream in(engine::Prefs::GetString(FreeSpinDays::KEY, ""));
    std::string item;
    while (std::getline(in, item, ',')) {
        try {
            // stoi throws on an item that holds no number or one too large; the catch skips that
            // item and reading goes on.
            int date = std::stoi(item);
            if (date > 19700101 && date < 99991231) {
                dates.push_back(date);
            }
        } catch (const std::exception&) {
        }
    }
    return dates;
}

} // namespace

int FreeSpinDays::DateOf(std::int64_t unixTime) {
    engine::CivilTime t = engine::DeviceClock::Current().ToLocal(unixTime);
    // Year 2024, month 3, day 5 gives 20240000 + 300 + 5 = 20240305.
    return t.year * 10000 + t.month * 100 + t.day;
}

void FreeSpinDays::Mark(std::int64_t unixTime) {
    int date = DateOf(unixTime);
    std::vector<int> dates = Stored();
    std::string text = std::to_string(date);
    // Starts at 1 for the new date, already in the text; with 14 other dates stored, the last one
    // falls off.
    int kept = 1;
    for (int d : dates) {
        if (d != date && kept < KEEP) {
            text += "," + std::to_string(d);
            ++kept;
        }
    }
    engine::Prefs::SetString(KEY, text);
}

bool FreeSpinDays::Used(std::int64_t unixTime) {
    int date = DateOf(unixTime);
    for (int d : Stored()) {
        if (d == date) {
            return true;
        }
    }
    return false;
}

} // namespace game
