#include "tests/game/data/RecordFixture.h"

#include "tests/support/CapturedLog.h"

using engine::LogLevel;
using engine::Prefs;
using game::CatCollectionData;
using game::GameData;
using game::GameRecord;

namespace {

class CorruptRecordTest : public recordtest::RecordFixture {};

struct Record {
    const char* key;
    void (*load)();
    // Whether the record loaded as the Parts say a missing one does.
    bool (*missing)();
};

const Record RECORDS[] = {
    {"game_data", GameData::Load,
     [] { return GameData::Instance() && GameData::Instance()->ToJson() == GameData().ToJson(); }},
    {"game_record", GameRecord::Load, [] { return GameRecord::Instance() == nullptr; }},
    {"cat_collection_data", CatCollectionData::Load,
     [] { return CatCollectionData::Instance() == nullptr; }},
};

const char* const BAD_TEXTS[] = {
    "{\"level\":3,\"Level\":3,\"showNotifyCollectionCat\":tr", // truncated
    "{\"level\":\"3\",\"Level\":\"3\",\"notifyCatId\":\"3\"}", // string for a number
    "{\"level\":99999999999,\"Level\":99999999999,\"notifyCatId\":[99999999999]}", // too big
    "{\"level\":1.5,\"Heart\":2.5,\"normalCatId\":[1.5]}",                         // not an integer
    "{\"hasSpinFree\":1,\"IdsCatFound\":{},\"showNotifyCollectionCat\":null}",     // wrong types
    "",                                                                            // empty
    "[1,2,3]",                                                                     // not an object
};

} // namespace

TEST_F(CorruptRecordTest, AnUnreadableRecordIsLoggedMovedAsideAndTreatedAsMissing) {
    for (const Record& record : RECORDS) {
        for (const char* bad : BAD_TEXTS) {
            SCOPED_TRACE(std::string(record.key) + " <- " + bad);
            Prefs::DeleteAll();
            Prefs::SetString(record.key, bad);
            testsupport::CapturedLog log;
            record.load();
            EXPECT_TRUE(record.missing());
            EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("\"") + record.key + "\""));
            EXPECT_FALSE(Prefs::Has(record.key));
            EXPECT_EQ(Prefs::GetString(std::string(record.key) + ".corrupt"), bad);
            EXPECT_EQ(Prefs::Store().PendingChanges(), 0u) << "the move is saved at once";
        }
    }
}

TEST_F(CorruptRecordTest, ASecondBadRecordDoesNotOverwriteTheFirstBackup) {
    Prefs::SetString("game_record", "{");
    GameRecord::Load();
    Prefs::SetString("game_record", "{\"Heart\":\"x\"}");
    GameRecord::Load();
    EXPECT_EQ(Prefs::GetString("game_record.corrupt"), "{");
    EXPECT_EQ(Prefs::GetString("game_record.corrupt.2"), "{\"Heart\":\"x\"}");
}

TEST_F(CorruptRecordTest, ARecordStoredAsANumberIsMovedAsideToo) {
    Prefs::SetInt("game_data", 12);
    testsupport::CapturedLog log;
    GameData::Load();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"game_data\""));
    EXPECT_EQ(Prefs::GetString("game_data.corrupt"), "12");
    ASSERT_TRUE(GameData::Instance());
    EXPECT_EQ(GameData::Instance()->level, 1);
}
