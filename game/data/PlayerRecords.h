#pragma once

namespace game {

// The three records of the player as a whole: loaded together at start and saved together when
// the app is paused or quits.
class PlayerRecords {
public:
    // Loads the player's progress, the level record and the collection, then runs the new-day
    // check before anything can save (a save stamps the last-playing time with now, which would
    // hide the new day). A first run (no stored progress at all) starts a new player with its free
    // hints and an empty collection, saved at once. Returns whether a new player was created.
    static bool LoadAtStart();
    // Writes the level record, the collection and the player's progress, and flushes the store.
    static void SaveAll();
};

} // namespace game
