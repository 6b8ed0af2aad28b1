/*
 * Checks the record of a level in play: its exact JSON text under game_record, its
 * insertion-ordered sets of ids, and what Save and Load do when there is no record. Save takes
 * ownership of the record and makes it the instance, so passing null clears it. Tests that read
 * the instance after Load check that it exists first.
 */
#include "tests/game/data/RecordFixture.h"

using engine::Prefs;
using game::GameData;
using game::GameRecord;

namespace {

class GameRecordTest : public recordtest::RecordFixture {};

} // namespace

TEST_F(GameRecordTest, ResetRecordStoresTheDocumentedText) {
    auto player = std::make_unique<GameData>();
    player->level = 17;
    // ResetRecord takes the level from the current player, so the player has to be installed
    // first. The argument, 90, becomes RemainTime.
    GameData::SetInstance(std::move(player));
    GameRecord::ResetRecord(90);
    EXPECT_EQ(Prefs::GetString("game_record"),
              "{\"Level\":17,\"Heart\":5,\"RemainTime\":90,\"NumUseMagicStick\":0,"
              "\"IdsCatFound\":[],\"IdsCatLookUp\":[]}");
    EXPECT_EQ(Prefs::Store().PendingChanges(), 1u) << "a record save does not flush";
}

TEST_F(GameRecordTest, TheDocumentedExampleReadsBackAndWritesOutByteForByte) {
    const std::string stored = "{\"Level\":12,\"Heart\":4,\"RemainTime\":0,\"NumUseMagicStick\":0,"
                               "\"IdsCatFound\":[3,7],\"IdsCatLookUp\":[9]}";
    Prefs::SetString("game_record", stored);
    GameRecord::Load();
    ASSERT_TRUE(GameRecord::Instance());
    EXPECT_EQ(GameRecord::Instance()->Level, 12);
    EXPECT_EQ(GameRecord::Instance()->Heart, 4);
    EXPECT_EQ(GameRecord::Instance()->ToJson(), stored);
}

TEST_F(GameRecordTest, SetsKeepInsertionOrderAndIgnoreRepeats) {
    GameRecord record;
    // 7 goes in before 3 so that sorted output would show up as a difference in the text below.
    EXPECT_TRUE(record.IdsCatFound.Add(7));
    EXPECT_TRUE(record.IdsCatFound.Add(3));
    EXPECT_FALSE(record.IdsCatFound.Add(7));
    record.IdsCatLookUp.Add(9);
    record.IdsCatLookUp.Add(9);
    EXPECT_EQ(record.ToJson(), "{\"Level\":0,\"Heart\":0,\"RemainTime\":0,\"NumUseMagicStick\":0,"
                               "\"IdsCatFound\":[7,3],\"IdsCatLookUp\":[9]}");
}

TEST_F(GameRecordTest, SavingNoRecordClearsTheInstanceAndWritesNothing) {
    GameRecord::ResetRecord(0);
    // ResetRecord has just written the key. It is removed so that finding it absent later proves
    // that saving null wrote nothing.
    Prefs::Delete("game_record");
    GameRecord::Save(nullptr);
    EXPECT_EQ(GameRecord::Instance(), nullptr);
    EXPECT_FALSE(Prefs::Has("game_record"));
    GameRecord::Load();
    EXPECT_EQ(GameRecord::Instance(), nullptr) << "a missing key gives no record";
}

TEST_F(GameRecordTest, TheFirstStartRecordBelongsToLevelZero) {
    GameRecord::Save(std::make_unique<GameRecord>());
    GameRecord::Load();
    ASSERT_TRUE(GameRecord::Instance());
    EXPECT_EQ(GameRecord::Instance()->Level, 0);
    GameRecord::Instance()->SaveRemainTime(42);
    EXPECT_EQ(GameRecord::Instance()->RemainTime, 42);
}
