#include "engine/store/Prefs.h"
#include "game/data/GameData.h"
#include "game/data/PlayerRecords.h"
#include "tests/support/CapturedLog.h"

#include <gtest/gtest.h>

using engine::Prefs;
using engine::StoredRow;

// The player's progress stored as a BLOB (another tool wrote it) is read at start, not replaced
// by a new player, and the original stays aside.
TEST(UnreadableRecordStart, ProgressStoredAsABlobIsThePlayersNotANewOne) {
    Prefs::Use(engine::PrefStore::OpenInMemory());
    StoredRow row;
    row.key = game::GameData::KEY;
    row.kind = "string";
    row.type = StoredRow::Type::Blob;
    row.bytes = "{\"level\":25,\"hint\":7}";
    ASSERT_TRUE(Prefs::Store().Restore({row}));

    testsupport::CapturedLog log;
    EXPECT_FALSE(game::PlayerRecords::LoadAtStart()) << "not a new player";
    ASSERT_NE(game::GameData::Instance(), nullptr);
    EXPECT_EQ(game::GameData::Instance()->level, 25);
    EXPECT_EQ(game::GameData::Instance()->hint, 7);
    EXPECT_EQ(Prefs::GetString("game_data.corrupt"), row.bytes);
    game::PlayerRecords::SaveAll();
    EXPECT_NE(Prefs::GetString(game::GameData::KEY).find("\"level\":25"), std::string::npos);
    Prefs::Use(nullptr);
}
