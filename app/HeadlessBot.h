#pragma once

#include "game/main/LevelBot.h"

namespace engine {
class Engine;
class HeadlessApp;
} // namespace engine

namespace game {

// `catseek --headless --bot`: plays the level that LevelPlay prepared with the bot on the
// headless backend, prints what it did and returns 0 when every cat was found by tapping and
// the level was won, 1 otherwise.
int RunLevelBotHeadless(engine::Engine& engine, engine::HeadlessApp& app,
                        const LevelBot::Options& options);

} // namespace game
