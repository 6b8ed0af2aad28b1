#pragma once

namespace game {

// Fixed English texts of the interface.
struct TextConst {
    // {0}: hours and minutes to the next local midnight.
    static constexpr const char* DAILY_TIME_RESET = "Daily mission reset: {0} left";
    static constexpr const char* QUESTIONED_CAT = "What the Meow?";
    // {0}: the level a locked feature opens at.
    static constexpr const char* UNLOCK_AT_LEVEL = "Unlock at Level {0}";
    static constexpr const char* COLLECTION_NOT_UNLOCK = "Keep playing to unlock!";
    static constexpr const char* HINT_FULL = "No more cats to find!";
};

} // namespace game
