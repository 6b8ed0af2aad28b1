#pragma once

namespace game {

class CollectionItemConfig;

// The bookkeeping of a won level, split around the win event: the player's progress advances
// before the screen hears of the win; the run's cat is unlocked and everything saved after.
class LevelWin {
public:
    // Advances GameData (level + 1, the day's win counters) for the player's level L; returns L.
    static int AdvanceProgress(const CollectionItemConfig& config);
    // Unlocks the run's cat when `level` ended its run, saving the collection first, then saves
    // the player's progress (which flushes both). The level record is left as it is.
    static void UnlockAndSave(int level, const CollectionItemConfig& config);
};

} // namespace game
