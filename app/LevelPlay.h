#pragma once

#include "game/main/LevelBot.h"

namespace engine {
class Engine;
class HeadlessApp;
} // namespace engine

namespace game {

// `catseek --level N` and `catseek --headless --bot --level N`: the playable gameplay scene on
// one level, and the bot that plays it through synthetic touches.
class LevelPlay {
public:
    // Loads the records and the catalogue, registers the playable MainScene for `level` (the
    // player's current level when 0) and asks for it to load. False (and logged) when the
    // catalogue cannot be read.
    static bool Prepare(engine::Engine& engine, int level);
    // Writes the level record, the collection and the player's progress, and flushes the store;
    // the app calls it when it is paused or quits, so a level left in the middle resumes.
    static void SaveRecords();
    // The keyboard hook: 'H' hint, 'M' magic stick, 'R' restart, 'N' next level.
    static void OnKey(char key);
    // The back button (Escape).
    static void OnBack();
    // Plays the prepared level with the bot on the headless backend, prints what it did and
    // returns 0 when every cat was found by tapping and the level was won, 1 otherwise.
    static int RunBotHeadless(engine::Engine& engine, engine::HeadlessApp& app,
                              const LevelBot::Options& options);
};

} // namespace game
