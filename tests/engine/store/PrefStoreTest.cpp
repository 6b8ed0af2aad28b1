/*
 * Exercises a key-value store kept in an SQLite file: typed reads, deferred writes, and how
 * opening or saving fails. Changes are visible through the store at once and reach the file on
 * Flush or when the store closes. Most checks therefore look twice, once through the store and
 * once with Query or a raw SQLite connection on the file. Contention is produced by a second
 * connection that holds a lock, and a crash by a forked child that kills itself.
 */
#include "engine/store/PrefStore.h"

#include "tests/engine/store/TempFolder.h"
#include "tests/support/CapturedLog.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::LogLevel;
using engine::PrefStore;
using engine::StoreError;
using engine::StoreFailure;
using storetest::Query;
using storetest::TempFolder;
using testsupport::CapturedLog;

namespace {

// Uses EXPECT because ASSERT returns without a value and so cannot be used in a function that
// returns one. The store saves and closes when the returned pointer is destroyed, which several
// tests rely on.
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
        // The count succeeds, so the table already exists after opening; only the rows wait for
        // Flush.
        EXPECT_EQ(Query(file, "select count(*) from prefs"), "0") << "nothing written before Flush";
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(store->PendingChanges(), 0u);
    }
    // The kind is stored beside the value, which is how a later read can tell an int from a
    // string.
    EXPECT_EQ(Query(file, "select key||'='||kind||'='||value from prefs order by key"),
              "game_data=string={\"level\":12}|level=int=12|volume=float=0.25");
    // The journal mode is a lasting property of the file, so a separate connection sees it too.
    EXPECT_EQ(Query(file, "pragma journal_mode"), "wal");
    // A new store has no pending changes to answer from, so these values come from the file.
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
    // The fallback of -1 could not be mistaken for the stored 1.
    EXPECT_EQ(store->GetInt("a", -1), -1);
    store->Flush();
    EXPECT_EQ(Query(file, "select key from prefs"), "b");

    store->SetInt("c", 3);
    // Order matters here: this wipes b, which is in the file, and c, which is only pending, while
    // d is set afterwards and must survive the same Flush.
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
    // Not even an int is converted to a float: 3 reads as the fallback 0.5, not as 3.0.
    EXPECT_EQ(store->GetFloat("n", 0.5), 0.5);
}

TEST(PrefStore, UnreadableStoredValuesAreLoggedAndAbsent) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    // Opened and closed at once, just to create the table for the rows below.
    OpenAt(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // The rows go in through plain SQLite because the typed setters could not produce them.
    // 99999999999 is a valid SQLite integer but is beyond the 2147483647 that a 32-bit int can
    // hold.
    sqlite3_exec(db,
                 "insert into prefs values('text_as_int','int','abc'),"
                 "('too_big','int',99999999999),('odd_kind','blob',1),('null_kind',NULL,1)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    auto store = OpenAt(file);
    for (const char* key : {"text_as_int", "too_big", "odd_kind", "null_kind"}) {
        // A fresh log for each key, so that a message about an earlier key cannot satisfy the
        // check.
        CapturedLog log;
        EXPECT_FALSE(store->Get(key)) << key;
        EXPECT_EQ(store->GetInt(key, 5), 5) << key;
        // Has and Get disagree on purpose: the key is present although its value cannot be used.
        EXPECT_TRUE(store->Has(key)) << key << ": kept, so that nothing replaces it unseen";
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("\"") + key + "\"")) << key;
    }
}

TEST(PrefStore, AFileThatIsNotADatabaseIsRefusedAsDamagedAndLeftAsItWas) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    std::ofstream(file) << "this is a text file, not a database, and it is long enough to matter";
    // Size before the attempt, to show that the refusal neither truncated nor extended the file.
    auto before = std::filesystem::file_size(file);

    StoreError error;
    EXPECT_FALSE(PrefStore::Open(file, error));
    EXPECT_EQ(error.failure, StoreFailure::Damaged);
    EXPECT_NE(error.message.find("not a database"), std::string::npos) << error.message;
    EXPECT_EQ(std::filesystem::file_size(file), before);
    // A leftover -wal would mean that the open had started to treat the file as a database.
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db-wal"));
}

TEST(PrefStore, APathSqliteCannotTakeIsRefusedWithItsLength) {
    TempFolder dir;
    // Deep enough that the path is far past SQLite's limit, short of the system's.
    std::filesystem::path folder = dir.Path();
    // Each level adds 61 characters with its separator, so twelve add 732.
    for (int i = 0; i < 12; ++i) {
        folder /= std::string(60, 'd');
    }
    std::filesystem::create_directories(folder);
    StoreError error;
    EXPECT_FALSE(PrefStore::Open(folder / "prefs.db", error));
    EXPECT_EQ(error.failure, StoreFailure::BadPath);
    EXPECT_NE(error.message.find("characters long"), std::string::npos) << error.message;

    // A long path within the limit opens.
    std::filesystem::path fits = dir.Path() / std::string(200, 'f');
    // One folder of 200 characters adds about 210 with the file name, which shows that the refusal
    // above is about length and not about long names as such.
    std::filesystem::create_directories(fits);
    EXPECT_TRUE(OpenAt(fits / "prefs.db"));
}

TEST(PrefStore, AFolderThatCannotBeWrittenIsRefusedAsReadOnly) {
    // Nobody, root included, can create files in /proc.
    StoreError error;
    EXPECT_FALSE(PrefStore::Open("/proc/catseek/prefs.db", error));
    EXPECT_EQ(error.failure, StoreFailure::ReadOnly);
    EXPECT_NE(error.message.find("unable to open database file"), std::string::npos)
        << error.message;
}

TEST(PrefStore, ACopyInMemoryHoldsTheStoredProgressAndNeverWritesTheFile) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    {
        // There is no Flush in this block; the values reach the file when the store closes at its
        // end.
        auto store = OpenAt(file);
        store->SetInt("level", 9);
        store->SetString("game_data", "{\"level\":9}");
    }
    auto before = std::filesystem::file_size(file);
    // The second argument is the reason the game cannot save, and it comes back from SaveProblem.
    auto copy = PrefStore::OpenCopyInMemory(file, "the save folder cannot be written");
    EXPECT_TRUE(copy->IsInMemory());
    EXPECT_EQ(copy->GetInt("level"), 9);
    EXPECT_EQ(copy->GetString("game_data"), "{\"level\":9}");
    copy->SetInt("level", 10);
    // Flush reports success in memory, so its result alone does not tell whether progress is on
    // disk; SaveProblem still does.
    EXPECT_TRUE(copy->Flush());
    EXPECT_EQ(copy->GetInt("level"), 10);
    EXPECT_EQ(copy->SaveProblem(), "the save folder cannot be written") << "still not saved";
    // The file keeps 9 while the copy has moved on to 10.
    EXPECT_EQ(Query(file, "select value from prefs where key='level'"), "9");
    EXPECT_EQ(std::filesystem::file_size(file), before);
}

TEST(PrefStore, ACopyInMemoryOfAMissingOrForeignFileIsEmptyAndLogsThePath) {
    TempFolder dir;
    auto foreign = dir / "other.db";
    storetest::Exec(foreign, "create table t(x)");
    // A missing file and a real database without the expected table end the same way: a usable
    // empty store and an error that names the file.
    for (const auto& file : {dir / "missing.db", foreign}) {
        CapturedLog log;
        auto copy = PrefStore::OpenCopyInMemory(file, "x");
        EXPECT_FALSE(copy->Has("level"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << file;
    }
}

TEST(PrefStore, EveryFlushLeavesTheDatabaseFileHoldingTheSaveAndTheWalEmpty) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    auto store = OpenAt(file);
    for (int level = 1; level <= 3; ++level) {
        store->SetInt("level", level);
        ASSERT_TRUE(store->Flush());
        // An empty WAL means the flush has moved its pages into the database file, so copying that
        // one file is a full backup.
        EXPECT_EQ(std::filesystem::file_size(dir / "prefs.db-wal"), 0u) << level;
        // The database file alone, read as it lies, has the save.
        std::filesystem::copy_file(file, dir / "copy.db",
                                   std::filesystem::copy_options::overwrite_existing);
        // SQLite would read a -wal lying beside the new copy, so any left by the last round's
        // Query has to go. Removing a file that is not there is no error.
        std::filesystem::remove(dir / "copy.db-wal");
        EXPECT_EQ(Query(dir / "copy.db", "select value from prefs where key='level'"),
                  std::to_string(level));
    }
}

TEST(PrefStore, ABackupCopiedOverAStoreWithAStrayWalIsWhatTheNextStartReads) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    auto backup = dir / "backup.db";
    {
        auto store = OpenAt(file);
        // Saved by the close at the end of the block, so the backup taken next holds level 10.
        store->SetInt("level", 10);
    }
    std::filesystem::copy_file(file, backup);
    // A saver killed after its last flush leaves its -wal behind.
    pid_t child = fork();
    // The child saves level 4 and dies by SIGKILL, so no destructor runs and SQLite gets no chance
    // to remove the -wal as a clean close would.
    if (child == 0) {
        std::string error;
        auto store = PrefStore::Open(file, error);
        store->SetInt("level", 4);
        store->Flush();
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Confirms that the child died by the signal; a normal exit would mean the crash was never
    // staged.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(std::filesystem::exists(dir / "prefs.db-wal"));
    // Only the database file is replaced; the stray -wal stays beside it.
    std::filesystem::copy_file(backup, file, std::filesystem::copy_options::overwrite_existing);

    auto store = OpenAt(file);
    // Level 4 here would mean that the old WAL had been applied over the restored backup.
    EXPECT_EQ(store->GetInt("level"), 10);
}

TEST(PrefStore, AnotherProgramHoldingTheWriteLockLetsTheStoreOpenAndSaveLater) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    // The temporary store closes at the end of the statement, which saves level 3.
    OpenAt(file)->SetInt("level", 3);
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    // Takes the write lock without writing. In WAL mode readers are not blocked by it, so the open
    // and the reads below still work.
    sqlite3_exec(other, "begin immediate", nullptr, nullptr, nullptr);
    StoreError error;
    std::unique_ptr<PrefStore> store;
    {
        CapturedLog log;
        store = PrefStore::Open(file, error);
        ASSERT_TRUE(store) << error.message;
        // The open succeeds but already reports that saving is blocked, so a caller has to ask
        // rather than rely on a non-null store.
        EXPECT_EQ(store->SaveProblem(), "another program is using the saved game");
    }
    EXPECT_EQ(store->GetInt("level"), 3) << "reads go on";
    store->SetInt("level", 4);
    {
        CapturedLog log;
        EXPECT_FALSE(store->Flush());
    }
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The change to 4 was kept through the failed Flush, and the first one that succeeds also
    // clears the problem.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->SaveProblem(), "");
    EXPECT_EQ(Query(file, "select value from prefs where key='level'"), "4");
}

TEST(PrefStore, AnExclusiveHolderMakesTheOpenWaitAndThenFailAsBusy) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    OpenAt(file)->SetInt("level", 3);
    sqlite3* other = nullptr;
    sqlite3_open(file.c_str(), &other);
    // In WAL mode an exclusive transaction alone still lets readers in; the exclusive locking mode
    // shuts them out too, so the open cannot even read.
    sqlite3_exec(other, "pragma locking_mode=exclusive; begin exclusive", nullptr, nullptr,
                 nullptr);
    auto started = std::chrono::steady_clock::now();
    StoreError error;
    EXPECT_FALSE(PrefStore::Open(file, error));
    auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(error.failure, StoreFailure::Busy) << error.message;
    // The lower bound shows that the open retried for its whole wait rather than giving up at
    // once; 100 ms are allowed as slack.
    EXPECT_GE(waited, std::chrono::milliseconds(PrefStore::OPEN_WAIT_MS - 100));
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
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
        // The error names the file, so that the log shows which store could not be saved.
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    }
    sqlite3_exec(other, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(store->GetInt("level"), 4);
    // Nothing is set again before this call, so the 4 found in the file comes from the changes
    // kept by the failed Flush.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(Query(file, "select value from prefs where key='level'"), "4");
}
