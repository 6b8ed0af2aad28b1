#pragma once

#include "engine/json/JsonReader.h"
#include "engine/json/OrderedIntSet.h"

#include <memory>
#include <string>

namespace game {

// The level in progress, kept so that a level left in the middle resumes where it was. Stored
// as JSON under "game_record"; the members are exactly the stored ones, in stored order.
class GameRecord {
public:
    static constexpr const char* KEY = "game_record";

    int Level = 0;
    int Heart = 0;
    // Seconds left in a legendary level; 0 in a normal one.
    int RemainTime = 0;
    int NumUseMagicStick = 0;
    engine::OrderedIntSet IdsCatFound;
    engine::OrderedIntSet IdsCatLookUp;

    // The current record; null when there is none (level play then starts afresh).
    static GameRecord* Instance();
    // Reads "game_record" into Instance: null when it is missing or unreadable.
    static void Load();
    // Makes `data` the Instance and, unless it is null, writes it (without flushing).
    static void Save(std::unique_ptr<GameRecord> data);
    static void Save();
    // A fresh record for the player's current level with full hearts and `time` seconds.
    static void ResetRecord(int time);

    void SaveRemainTime(int time) { RemainTime = time; }

    std::string ToJson() const;
    static void ReadJson(engine::JsonReader& reader, GameRecord& record);
};

} // namespace game
