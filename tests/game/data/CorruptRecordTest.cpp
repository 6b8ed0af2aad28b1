/*
 * Damages stored player records in many ways and checks what Load makes of them. A table of three
 * record types lets the same tests run on each one. If the text is still a JSON object, unreadable
 * members fall back to defaults and the repaired record is stored; if it is not, the record is
 * removed and counts as missing. Either way the bad text is kept under a ".corrupt" key and an
 * error is logged. The last tests cover levels below 1 and how the start treats a damaged record.
 */
#include "tests/game/data/RecordFixture.h"

#include "game/data/PlayerRecords.h"
#include "tests/support/CapturedLog.h"

using engine::LogLevel;
using engine::Prefs;
using game::CatCollectionData;
using game::GameData;
using game::GameRecord;
using Json = nlohmann::ordered_json;

namespace {

class CorruptRecordTest : public recordtest::RecordFixture {};

// Plain function pointers hide the record type from the tests; the lambdas in the table capture
// nothing, so they convert to them.
struct Record {
    const char* key;
    // A stored text with every member away from its default.
    const char* full;
    void (*load)();
    // The loaded record as JSON; empty when there is none.
    std::string (*loaded)();
    std::string (*defaults)();
};

// The empty text stands for "no instance" and cannot be mixed up with a record, whose JSON has at
// least its braces.
template <class T> std::string JsonOf(const T* record) {
    return record ? record->ToJson() : "";
}

const Record RECORDS[] = {
    {"game_data",
     "{\"level\":25,\"lastPlayingUnixTime\":1699990000,\"progressHintRewardId\":3,"
     "\"numberOfLevelProgressHintReward\":2,\"pieceHint\":4,\"hint\":7,\"timeup\":1,"
     "\"hasSpinFree\":true,\"stackSpinFree\":2,\"hasSpinAds\":true,\"lastSpinUnixTime\":"
     "1699980000,\"totalNumberOfSpin\":9,\"notifyCanSpinAdsAgain\":true,\"hasRated\":true,"
     "\"winLevel\":3,\"winLevelLegend\":1,\"numberOfBoosterUse\":5,\"numberOfVideoAdsWatched\":"
     "6,\"numberOfSpin\":2,\"numberOfCollectPet\":30,\"dailyRewardClaimDailyReward\":[1,3],"
     "\"hasClaimedBigDailyReward\":true,\"forceShowDailyPopupInDay\":true}",
     GameData::Load, [] { return JsonOf(GameData::Instance()); },
     [] { return GameData().ToJson(); }},
    {"game_record",
     "{\"Level\":12,\"Heart\":4,\"RemainTime\":50,\"NumUseMagicStick\":1,\"IdsCatFound\":[3,7],"
     "\"IdsCatLookUp\":[9]}",
     GameRecord::Load, [] { return JsonOf(GameRecord::Instance()); },
     [] { return GameRecord().ToJson(); }},
    {"cat_collection_data",
     "{\"showNotifyCollectionCat\":true,\"notifyCatId\":[3],\"normalCatId\":[1,2,3],"
     "\"legendCatId\":[8]}",
     CatCollectionData::Load, [] { return JsonOf(CatCollectionData::Instance()); },
     [] { return CatCollectionData().ToJson(); }},
};

} // namespace

// Each member in turn spoiled with a value of the wrong type: that member takes its default and
// is named in the log, every other member survives, the original text is kept aside and the
// recovered record is stored in its place.
TEST_F(CorruptRecordTest, AMemberThatCannotBeReadTakesItsDefaultAndTheRestSurvives) {
    for (const Record& record : RECORDS) {
        // The ordered JSON type keeps members in stored order, so the dumps below can be compared
        // as text.
        Json full = Json::parse(record.full);
        Json defaults = Json::parse(record.defaults());
        for (const auto& member : full.items()) {
            // Each value is wrong for a number, a boolean and a list alike. 7.0 counts as a
            // fraction although it is whole, the text "25" is not turned into a number, and 1e30
            // is far beyond an int.
            for (const char* bad : {"null", "7.5", "7.0", "\"25\"", "{}", "1e30"}) {
                SCOPED_TRACE(std::string(record.key) + "." + member.key() + " <- " + bad);
                Json damaged = full;
                damaged[member.key()] = Json::parse(bad);
                // Also removes the backup of the round before; otherwise this round's text would
                // go to ".corrupt.2" and the check below would read the wrong one.
                Prefs::DeleteAll();
                Prefs::SetString(record.key, damaged.dump());
                testsupport::CapturedLog log;
                record.load();
                Json expected = full;
                // One member differs from the full record, so a loader that reset the whole record
                // would fail.
                expected[member.key()] = defaults[member.key()];
                EXPECT_EQ(record.loaded(), expected.dump());
                EXPECT_TRUE(log.Contains(LogLevel::Error, "\"" + member.key() + "\""));
                EXPECT_EQ(Prefs::GetString(std::string(record.key) + ".corrupt"), damaged.dump());
                EXPECT_EQ(Prefs::GetString(record.key), expected.dump());
                EXPECT_EQ(Prefs::Store().PendingChanges(), 0u) << "saved at once";
            }
        }
    }
}

TEST_F(CorruptRecordTest, AListKeepsItsReadableElements) {
    // Elements are judged one by one and their indexes count from 0: "2" at index 1 and 4.5 at
    // index 3 are dropped, which leaves 1 and 3.
    Prefs::SetString("cat_collection_data",
                     "{\"showNotifyCollectionCat\":true,\"normalCatId\":[1,\"2\",3,4.5]}");
    testsupport::CapturedLog log;
    CatCollectionData::Load();
    ASSERT_TRUE(CatCollectionData::Instance());
    EXPECT_EQ(CatCollectionData::Instance()->normalCatId, (std::vector<int>{1, 3}));
    EXPECT_TRUE(CatCollectionData::Instance()->showNotifyCollectionCat);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"normalCatId\" has element 1"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"normalCatId\" has element 3"));
}

// A text that is not a JSON object is the only one treated as missing.
TEST_F(CorruptRecordTest, ATextThatIsNotAJsonObjectIsMovedAsideAndTreatedAsMissing) {
    for (const Record& record : RECORDS) {
        std::string full = record.full;
        // A text cut in half, an empty one, a list and a bare number. The last two are valid JSON,
        // but not objects.
        for (const std::string& bad : {full.substr(0, full.size() / 2), std::string(""),
                                       std::string("[1,2,3]"), std::string("25")}) {
            SCOPED_TRACE(std::string(record.key) + " <- " + bad);
            Prefs::DeleteAll();
            Prefs::SetString(record.key, bad);
            testsupport::CapturedLog log;
            record.load();
            // Missing game data still gives an instance with defaults, while the other two records
            // have none. The std::string makes this compare the text and not two pointers.
            std::string missing = record.key == std::string("game_data") ? record.defaults() : "";
            EXPECT_EQ(record.loaded(), missing);
            EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("\"") + record.key + "\""));
            // Unlike a record that could be repaired, nothing is stored in its place.
            EXPECT_FALSE(Prefs::Has(record.key));
            EXPECT_EQ(Prefs::GetString(std::string(record.key) + ".corrupt"), bad);
            EXPECT_EQ(Prefs::Store().PendingChanges(), 0u) << "the move is saved at once";
        }
    }
}

TEST_F(CorruptRecordTest, ASecondBadRecordDoesNotOverwriteTheFirstBackup) {
    // Three bad texts in a row each get a backup of their own: the first has no number, and the
    // next ones count from 2.
    Prefs::SetString("game_record", "{");
    GameRecord::Load();
    Prefs::SetString("game_record", "{\"Heart\":\"x\"}");
    GameRecord::Load();
    Prefs::SetString("game_record", "{\"Heart\":null}");
    GameRecord::Load();
    EXPECT_EQ(Prefs::GetString("game_record.corrupt"), "{");
    EXPECT_EQ(Prefs::GetString("game_record.corrupt.2"), "{\"Heart\":\"x\"}");
    EXPECT_EQ(Prefs::GetString("game_record.corrupt.3"), "{\"Heart\":null}");
}

TEST_F(CorruptRecordTest, ARecordStoredAsANumberIsMovedAsideToo) {
    // The value is a number and not text, so its backup is the text "12" and the data starts again
    // from defaults.
    Prefs::SetInt("game_data", 12);
    testsupport::CapturedLog log;
    GameData::Load();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"game_data\""));
    EXPECT_EQ(Prefs::GetString("game_data.corrupt"), "12");
    ASSERT_TRUE(GameData::Instance());
    EXPECT_EQ(GameData::Instance()->level, 1);
}

// Levels are 1-based: a stored level below 1 is read as 1, with a warning.
TEST_F(CorruptRecordTest, AStoredLevelBelowOneIsReadAsOne) {
    for (int level : {0, -3}) {
        // The text itself is readable, so this is a warning and not an error, and the hint of 4 is
        // kept.
        Prefs::SetString("game_data", "{\"level\":" + std::to_string(level) + ",\"hint\":4}");
        testsupport::CapturedLog log;
        GameData::Load();
        EXPECT_EQ(GameData::Instance()->level, 1);
        EXPECT_EQ(GameData::Instance()->hint, 4);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "level " + std::to_string(level)));
    }
}

// A damaged record is still the player's: the start does not take it for a new player's.
TEST_F(CorruptRecordTest, ADamagedRecordAtStartIsNotANewPlayer) {
    // The hint of 7.0 and the null list are unreadable, but level 25 and cats 1 and 2 must survive
    // the start.
    Prefs::SetString("game_data", "{\"level\":25,\"hint\":7.0,\"lastPlayingUnixTime\":1700000000}");
    Prefs::SetString("cat_collection_data", "{\"normalCatId\":[1,2],\"legendCatId\":null}");
    EXPECT_FALSE(game::PlayerRecords::LoadAtStart());
    EXPECT_EQ(GameData::Instance()->level, 25);
    EXPECT_EQ(CatCollectionData::Instance()->normalCatId, (std::vector<int>{1, 2}));

    Prefs::DeleteAll();
    // Here the text is cut off and nothing can be recovered, so the level is back to 1. The answer
    // must still be false, so it cannot be worked out from the loaded values alone.
    Prefs::SetString("game_data", "{\"level\":25,");
    EXPECT_FALSE(game::PlayerRecords::LoadAtStart());
    EXPECT_EQ(GameData::Instance()->level, 1);
}
