#include "engine/store/PrefStore.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/CapturedLog.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using engine::LogLevel;
using engine::PrefStore;
using storetest::Query;
using storetest::TempFolder;
using testsupport::CapturedLog;

namespace {

std::unique_ptr<PrefStore> OpenAt(const std::filesystem::path& file) {
    std::string error;
    auto store = PrefStore::Open(file, error);
    EXPECT_TRUE(store) << error;
    return store;
}

} // namespace

TEST(PrefStore, ValuesOfEachKindAreVisibleAtOnceAndSurviveAReopenOnlyAfterFlush) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    {
        auto store = OpenAt(file);
        store->SetInt("level", 12);
        store->SetFloat("volume", 0.25);
        store->SetString("game_data", "{\"level\":12}");
        EXPECT_EQ(store->GetInt("level"), 12);
        EXPECT_EQ(store->GetFloat("volume"), 0.25);
        EXPECT_EQ(store->GetString("game_data"), "{\"level\":12}");
        EXPECT_EQ(Query(file, "select count(*) from prefs"), "0") << "nothing written before Flush";
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(store->PendingChanges(), 0u);
    }
    EXPECT_EQ(Query(file, "select key||'='||kind||'='||value from prefs order by key"),
              "game_data=string={\"level\":12}|level=int=12|volume=float=0.25");
    EXPECT_EQ(Query(file, "pragma journal_mode"), "wal");
    auto store = OpenAt(file);
    EXPECT_EQ(store->GetInt("level"), 12);
    EXPECT_EQ(store->GetFloat("volume"), 0.25);
    EXPECT_EQ(store->GetString("game_data"), "{\"level\":12}");
}

TEST(PrefStore, DeleteAndDeleteAllHideValuesAtOnceAndCommitOnFlush) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    auto store = OpenAt(file);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->Flush();

    store->Delete("a");
    EXPECT_FALSE(store->Has("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    store->Flush();
    EXPECT_EQ(Query(file, "select key from prefs"), "b");

    store->SetInt("c", 3);
    store->DeleteAll();
    store->SetInt("d", 4);
    EXPECT_FALSE(store->Has("b"));
    EXPECT_FALSE(store->Has("c"));
    EXPECT_TRUE(store->Has("d"));
    store->Flush();
    EXPECT_EQ(Query(file, "select key from prefs"), "d");
}

TEST(PrefStore, AValueOfAnotherKindReadsAsTheFallback) {
    auto store = PrefStore::OpenInMemory();
    store->SetString("flag", "1");
    EXPECT_EQ(store->GetInt("flag", 7), 7);
    store->SetInt("n", 3);
    EXPECT_EQ(store->GetString("n", "none"), "none");
    EXPECT_EQ(store->GetFloat("n", 0.5), 0.5);
}

TEST(PrefStore, UnreadableStoredValuesAreLoggedAndAbsent) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    OpenAt(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "insert into prefs values('text_as_int','int','abc'),"
                 "('too_big','int',99999999999),('odd_kind','blob',1),('null_kind',NULL,1)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    auto store = OpenAt(file);
    for (const char* key : {"text_as_int", "too_big", "odd_kind", "null_kind"}) {
        CapturedLog log;
        EXPECT_FALSE(store->Has(key)) << key;
        EXPECT_EQ(store->GetInt(key, 5), 5) << key;
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("\"") + key + "\"")) << key;
    }
}

TEST(PrefStore, AFileThatIsNotADatabaseIsRefusedAndLeftAsItWas) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    std::ofstream(file) << "this is a text file, not a database, and it is long enough to matter";
    auto before = std::filesystem::file_size(file);

    std::string error;
    EXPECT_FALSE(PrefStore::Open(file, error));
    EXPECT_NE(error.find("not a database"), std::string::npos) << error;

    CapturedLog log;
    auto store = PrefStore::OpenOrFallBack(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << "the error names the path";
    store->SetInt("level", 3);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->GetInt("level"), 3);
    EXPECT_EQ(std::filesystem::file_size(file), before);
}

TEST(PrefStore, AFolderThatCannotBeWrittenFallsBackToMemory) {
    // Nobody, root included, can create files in /proc.
    std::string error;
    EXPECT_FALSE(PrefStore::Open("/proc/catseek/prefs.db", error));
    EXPECT_NE(error.find("unable to open database file"), std::string::npos) << error;
    CapturedLog log;
    auto store = PrefStore::OpenOrFallBack("/proc/catseek/prefs.db");
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "/proc/catseek/prefs.db: unable to open"));
}

TEST(PrefStore, AReadOnlyFolderFallsBackToACopyInMemory) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root ignores folder permissions";
    }
    TempFolder dir;
    auto file = dir / "prefs.db";
    {
        auto store = OpenAt(file);
        store->SetInt("level", 9);
    }
    std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(PrefStore::Open(file, error));
    EXPECT_FALSE(error.empty());

    CapturedLog log;
    auto store = PrefStore::OpenOrFallBack(file);
    EXPECT_TRUE(store->IsInMemory());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    EXPECT_EQ(store->GetInt("level"), 9) << "the player's progress is still shown";
}

TEST(PrefStore, AFailedFlushKeepsTheChangesForTheNextOne) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    auto store = OpenAt(file);
    store->SetInt("level", 4);
    // Another connection holding the write lock makes the flush fail like a full disk would.
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    sqlite3_exec(other, "begin immediate", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(other, 0);
    {
        CapturedLog log;
        EXPECT_FALSE(store->Flush());
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    }
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(store->GetInt("level"), 4);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Query(file, "select value from prefs where key='level'"), "4");
}
