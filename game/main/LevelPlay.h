#pragma once

namespace engine {
class Engine;
} // namespace engine

namespace game {

// `catseek --level N` and the bot's runs: the playable gameplay scene on one level, outside the
// entry scene's start.
class LevelPlay {
public:
    // Loads the records and the catalogue, registers the gameplay scene for `level` (the
    // player's current level when 0) and asks for it to load. False (and logged) when the
    // catalogue cannot be read.
    static bool Prepare(engine::Engine& engine, int level);
    // Writes the level record, the collection and the player's progress, and flushes the store;
    // the app calls it when it is paused or quits, so a level left in the middle resumes.
    static void SaveRecords();
    // The keyboard hook: 'H' hint, 'M' magic stick, 'R' restart, 'T' add time, 'N' next level.
    static void OnKey(char key);
    // The back button (Escape).
    static void OnBack();
};

} // namespace game
