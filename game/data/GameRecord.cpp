/*
 * Keeps the level in progress in one function-local slot and mirrors it in the preference store as
 * JSON. Load fills the slot from the store, ResetRecord builds a new record and passes it through
 * Save, and the parameterless Save writes out whatever the slot holds. Changes made through
 * Instance stay in memory until a Save.
 */
#include "game/data/GameRecord.h"

#include "engine/json/JsonWriter.h"
#include "engine/json/StoredRecord.h"
#include "engine/store/Prefs.h"
#include "game/GameConst.h"
#include "game/data/GameData.h"

namespace game {
namespace {

std::unique_ptr<GameRecord>& Slot() {
    static std::unique_ptr<GameRecord> record;
    return record;
}

} // namespace

GameRecord* GameRecord::Instance() {
    return Slot().get();
}

void GameRecord::Load() {
    Slot() = engine::StoredRecord::Load<GameRecord>(KEY);
}

// The old record is destroyed here, so pointers taken earlier from Instance dangle. Given null,
// the slot empties while the stored text stays as it was.
void GameRecord::Save(std::unique_ptr<GameRecord> data) {
    Slot() = std::move(data);
    Save();
}

void GameRecord::Save() {
    if (const GameRecord* record = Instance()) {
        engine::Prefs::SetString(KEY, record->ToJson());
    }
}

void GameRecord::ResetRecord(int time) {
    auto record = std::make_unique<GameRecord>();
    // Without a loaded player the level is the one a new player starts on.
    record->Level = GameData::Instance() ? GameData::Instance()->level : GameData().level;
    record->Heart = GameConst::MAX_HEART;
    record->RemainTime = time;
    Save(std::move(record));
}

std::string GameRecord::ToJson() const {
    engine::JsonWriter j;
    j.Write("Level", Level);
    j.Write("Heart", Heart);
    j.Write("RemainTime", RemainTime);
    j.Write("NumUseMagicStick", NumUseMagicStick);
    j.Write("IdsCatFound", IdsCatFound);
    j.Write("IdsCatLookUp", IdsCatLookUp);
    return j.Finish();
}

// The names must match those in ToJson letter for letter, or a saved value would not be found on
// load.
void GameRecord::ReadJson(engine::JsonReader& reader, GameRecord& record) {
    reader.Read("Level", record.Level);
    reader.Read("Heart", record.Heart);
    reader.Read("RemainTime", record.RemainTime);
    reader.Read("NumUseMagicStick", record.NumUseMagicStick);
    reader.Read("IdsCatFound", record.IdsCatFound);
    reader.Read("IdsCatLookUp", record.IdsCatLookUp);
}

} // namespace game
