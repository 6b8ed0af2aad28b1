/*
 * Compares the shared GameRecord instance with the level about to be played and either keeps it or
 * resets it. Settle picks the timed or the untimed path, and both end in Current, which reads the
 * instance again and copies its values into the Result. DropUnknownIds belongs before
 * StartOverIfFinished, which counts the found ids without checking that they name cats of the
 * level.
 */
#include "game/main/LevelRecordSettler.h"

#include "engine/base/Log.h"
#include "game/GameConst.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/GameRecord.h"

#include <algorithm>
#include <memory>
#include <string>

namespace game {

LevelRecordSettler::Result LevelRecordSettler::Settle(int level,
                                                      const CollectionItemConfig& config) {
    engine::Log::Info("Init Record - level " + std::to_string(level));
    return config.IsLegendMode(level) ? SettleLegendary(level, config) : SettleNormal(level);
}

LevelRecordSettler::Result LevelRecordSettler::SettleLegendary(int level,
                                                               const CollectionItemConfig& config) {
    const LevelLegendaryData* timing = nullptr;
    bool found = config.FindLegendaryData(level, timing);
    engine::Log::Info(std::string("check = ") + (found ? "True" : "False"));
    int totalTime = found ? timing->TotalTime() : 0;
    int heart = GameConst::MAX_HEART;
    GameRecord* record = GameRecord::Instance();
    // Only a record of this same level can resume; a missing one or one of another level is reset
    // below.
    if (record && record->Level == level) {
        heart = record->Heart;
        if (!HasHeartsLeft(heart) || record->RemainTime <= 0) {
            heart = GameConst::MAX_HEART;
            // The local heart is set back together with the record, because Current returns the
            // local value and would otherwise report the old one.
            GameRecord::ResetRecord(totalTime);
        } else if (found && record->RemainTime > totalTime) {
            // Without timing data the total is 0, so the cap applies only when timing was found;
            // otherwise it would wipe out the stored time. With a limit of 120, a stored 150
            // becomes 120 and a stored 90 stays.
            engine::Log::Warning("Level record has " + std::to_string(record->RemainTime) +
                                 " seconds left, more than level " + std::to_string(level) +
                                 "'s limit of " + std::to_string(totalTime) +
                                 ": it resumes with the limit");
            record->RemainTime = totalTime;
        }
    } else {
        GameRecord::ResetRecord(totalTime);
    }
    // Read through Instance() again, since the local pointer is null when there was no record
    // before the reset.
    engine::Log::Info("RemainTime = " + std::to_string(GameRecord::Instance()->RemainTime));
    return Current(heart);
}

// Untimed levels resume on hearts alone: the remaining time is not looked at, and a reset stores 0
// for it.
LevelRecordSettler::Result LevelRecordSettler::SettleNormal(int level) {
    int heart = GameConst::MAX_HEART;
    GameRecord* record = GameRecord::Instance();
    if (record && record->Level == level) {
        heart = record->Heart;
        if (!HasHeartsLeft(heart)) {
            heart = GameConst::MAX_HEART;
            GameRecord::ResetRecord(0);
        }
    } else {
        GameRecord::ResetRecord(0);
    }
    return Current(heart);
}

std::unique_ptr<GameRecord> LevelRecordSettler::FreshRecord(int level,
                                                            const CollectionItemConfig& config) {
    auto record = std::make_unique<GameRecord>();
    record->Level = level;
    record->Heart = GameConst::MAX_HEART;
    record->RemainTime = config.GetLevelTotalTime(level);
    return record;
}

bool LevelRecordSettler::StartOverIfFinished(int level, const CollectionItemConfig& config,
                                             int catCount) {
    GameRecord* record = GameRecord::Instance();
    // A catCount of 0 or less never counts as finished; without that test an empty level would
    // match an empty found list and be reset.
    if (!record || catCount <= 0 || static_cast<int>(record->IdsCatFound.Size()) < catCount) {
        return false;
    }
    engine::Log::Warning("Level record lists every cat of level " + std::to_string(level) +
                         " as found: the level starts over");
    // A Result taken before this call holds copies of the old hearts and time, so the caller has
    // to read the record afresh when this returns true.
    GameRecord::ResetRecord(config.GetLevelTotalTime(level));
    return true;
}

bool LevelRecordSettler::HasHeartsLeft(int heart) {
    if (heart > GameConst::MAX_HEART) {
        engine::Log::Warning("Level record has " + std::to_string(heart) +
                             " hearts, more than the maximum: the level starts over");
        return false;
    }
    return heart >= 1;
}

LevelRecordSettler::Result LevelRecordSettler::Current(int heart) {
    GameRecord* record = GameRecord::Instance();
    return {record, heart, record->RemainTime};
}

void LevelRecordSettler::DropUnknownIds(GameRecord& record, const std::vector<int>& levelCatIds) {
    auto dropFrom = [&](engine::OrderedIntSet& ids, const char* listName) {
        // Ids are collected first and removed in a second loop, so the set does not change while
        // it is being iterated. With level cats 1, 2, 3 and a set of 2 and 9, only 9 is removed.
        std::vector<int> unknown;
        for (int id : ids) {
            if (std::find(levelCatIds.begin(), levelCatIds.end(), id) == levelCatIds.end()) {
                unknown.push_back(id);
            }
        }
        for (int id : unknown) {
            ids.Remove(id);
            engine::Log::Warning(std::string("Level record: ") + listName + " names cat " +
                                 std::to_string(id) + ", which level " +
                                 std::to_string(record.Level) + " does not have; ignored");
        }
    };
    dropFrom(record.IdsCatFound, "IdsCatFound");
    dropFrom(record.IdsCatLookUp, "IdsCatLookUp");
}

} // namespace game
