#pragma once

#include "game/main/LevelBot.h"

#include <optional>
#include <string>

namespace game {

class DriverSession;

// The level bot on the level in play, as a driven run uses it: it is stopped as soon as the
// level goes away under it (a scene change, the game quitting), so it never touches a dead
// controller.
class BotTurn {
public:
    static constexpr double LEVEL_WAIT_SECONDS = 10;

    // The bot's report, or empty with the reason in `why` when no level came into play within
    // LEVEL_WAIT_SECONDS of game time, or it went away.
    static std::optional<LevelBot::Report> Play(DriverSession& session, LevelBot::Options options,
                                                std::string& why);
};

} // namespace game
