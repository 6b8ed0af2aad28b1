#pragma once

#include <memory>
#include <vector>

namespace game {

class CollectionItemConfig;
class GameRecord;

// Decides whether a level resumes from the saved level record or starts over, and makes the
// current record fit the level. A level left with hearts (and, when timed, with time) resumes
// with the same hearts, time, found cats and hints; otherwise the record is reset.
class LevelRecordSettler {
public:
    struct Result {
        GameRecord* record = nullptr; // the current record, never null afterwards
        int heart = 0;
        int remainTime = 0;
    };

    // Settles the record for `level` (the player's level), resetting it through
    // GameRecord::ResetRecord when it belongs to another level, is missing, or has no heart or
    // no time left. A stored Heart above the maximum counts as no heart left; a stored time above
    // a legendary level's limit takes the limit.
    static Result Settle(int level, const CollectionItemConfig& config);

    // A record for a level played for a look (not the player's current level): full hearts and
    // the level's whole time, owned by the caller and never stored.
    static std::unique_ptr<GameRecord> FreshRecord(int level, const CollectionItemConfig& config);

    // A record of this level that lists every one of its `catCount` cats as found cannot be
    // resumed (no cat is left to win with): the level starts over, with a warning. True when
    // the record was reset.
    static bool StartOverIfFinished(int level, const CollectionItemConfig& config, int catCount);

    // Drops found and hinted ids that name no cat of the level (content changed between
    // versions), with a warning for each, so the record only ever names this level's cats.
    static void DropUnknownIds(GameRecord& record, const std::vector<int>& levelCatIds);

private:
    static Result SettleLegendary(int level, const CollectionItemConfig& config);
    static Result SettleNormal(int level);
    static bool HasHeartsLeft(int heart);
    static Result Current(int heart);
};

} // namespace game
