#pragma once

#include <cstdint>

namespace game {

// What a daily task counts.
enum class DailyQuestType : std::int32_t {
    WinLevel = 0,
    WinLegendLevel = 1,
    UseBooster = 2,
    WatchVideoAds = 3,
    Spin = 4,
    CollectPet = 5,
};

} // namespace game
