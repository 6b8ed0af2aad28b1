/*
 * Checks what happens at start when the saved game cannot simply be opened. A damaged store is
 * moved aside, its readable rows are salvaged into a fresh file, and a notice is left for the
 * player; an unwritable folder leads to a copy in memory, and an overlong path to a refusal
 * without a store. The tests write a good store, harm it or its folder in a known way, open it,
 * and compare both the result and the bytes left on disk.
 */
#include "engine/store/StoreOpener.h"

#include "engine/store/DataFolderLock.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreSalvage.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/support/CapturedLog.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sstream>
#include <sys/ioctl.h>
#include <unistd.h>

using engine::PrefStore;
using engine::StoreOpener;
using engine::StoreOpening;
using storetest::Query;
using storetest::TempFolder;
using testsupport::CapturedLog;

namespace {

// Written by WriteStore and compared after salvage, so a row that came back cut short would not
// match.
const std::string GAME_DATA = "{\"level\":25,\"hint\":7}";
const std::string COLLECTION = "{\"normalCatId\":[1,2,3]}";

// A store as the game leaves it: two records and a setting, closed cleanly.
void WriteStore(const std::filesystem::path& file) {
    // ASSERT returns from this helper only; the calling test goes on.
    std::string error;
    auto store = PrefStore::Open(file, error);
    ASSERT_TRUE(store) << error;
    store->SetString("game_data", GAME_DATA);
    store->SetString("cat_collection_data", COLLECTION);
    // Stored as 0 because the tests read it with a fallback of 1, so a lost row cannot pass for a
    // kept one. Closing the store saves all three values.
    store->SetInt("GameSetting_play_music", 0);
}

// Reads in binary, so contents compare exactly. A file that cannot be opened gives an empty
// string.
std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Opening for both reading and writing keeps the existing contents, so only the given bytes
// change. The file must already exist.
void WriteBytes(const std::filesystem::path& file, std::size_t at, const std::string& bytes) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(at));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One way to harm a store: damage acts on a closed, valid file, and kept lists the keys that
// salvage should still recover.
struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
    std::vector<std::string> kept; // sorted
};

std::vector<std::string> Sorted(std::vector<std::string> keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

// In sorted order by character code, where the capital G comes before the small letters, to match
// what Sorted returns.
const std::vector<std::string> ALL = {"GameSetting_play_music", "cat_collection_data", "game_data"};

} // namespace

TEST(StoreOpener, ADamagedStoreIsMovedAsideSalvagedAndReplacedByOneThatSaves) {
    // Where the damage falls decides what is kept. Sixteen bytes over the header, or eight over
    // the start of the table's page, leave the rows themselves intact, so all three come back.
    // SQLite fills a page with rows from its end, so a cut 2000 bytes into the second page loses
    // them, while a cut at 8192 + 100 spares that page whole.
    const DamageCase cases[] = {
        {"garbage", [](const auto& file) { std::ofstream(file) << std::string(9000, '\x5a'); }, {}},
        {"empty text file", [](const auto& file) { std::ofstream(file) << "hello"; }, {}},
        {"bad header", [](const auto& file) { WriteBytes(file, 0, "Not SQLite here!"); }, ALL},
        {"bad page",
         // The prefs table's page (the second) gets an impossible page type.
         [](const auto& file) { WriteBytes(file, 4096, std::string(8, '\x7f')); }, ALL},
        {"truncated in the table's page",
         [](const auto& file) { std::filesystem::resize_file(file, 4096 + 2000); },
         {}},
        {"truncated after the table's page",
         [](const auto& file) { std::filesystem::resize_file(file, 8192 + 100); }, ALL},
        {"wrong schema",
         [](const auto& file) {
             // The old file has to go first, so that the new table does not clash with the
             // existing prefs. The result is a sound database whose columns are not the ones the
             // store uses.
             std::filesystem::remove(file);
             storetest::Exec(file,
                             "create table prefs(name, data); insert into prefs values('a', 'b')");
         },
         {}},
        {"folder",
         [](const auto& file) {
             std::filesystem::remove(file);
             std::filesystem::create_directory(file);
             // A file inside shows later that the folder was moved with its contents.
             std::ofstream(file / "inside") << "x";
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        auto file = dir / "prefs.db";
        WriteStore(file);
        c.damage(file);
        bool folder = std::filesystem::is_directory(file);
        // Taken before Open, which replaces the file at this path. A folder has no bytes to
        // compare and is checked by its inner file.
        std::string damaged = folder ? "" : Bytes(file);

        CapturedLog log;
        StoreOpening opening = StoreOpener::Open(file, nullptr);
        ASSERT_TRUE(opening.store);
        EXPECT_FALSE(opening.store->IsInMemory()) << "the fresh store saves";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.string()));

        // Moved aside as it was found, under a dated name beside the store.
        ASSERT_FALSE(opening.movedAside.empty());
        EXPECT_EQ(opening.movedAside.parent_path(), dir.Path());
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(opening.movedAside.filename().string().rfind("prefs.db.damaged-", 0), 0u);
        if (folder) {
            EXPECT_TRUE(std::filesystem::exists(opening.movedAside / "inside"));
        } else {
            EXPECT_EQ(Bytes(opening.movedAside), damaged);
        }

        // The order in which salvage finds rows does not matter, hence the sorting.
        EXPECT_EQ(Sorted(opening.keptKeys), c.kept);
        if (!c.kept.empty()) {
            EXPECT_EQ(opening.store->GetString("game_data"), GAME_DATA);
            EXPECT_EQ(opening.store->GetString("cat_collection_data"), COLLECTION);
            EXPECT_EQ(opening.store->GetInt("GameSetting_play_music", 1), 0);
        }
        // The notice is kept in the fresh store itself, under its own key.
        std::string notice = opening.store->GetString(engine::Prefs::NOTICE_KEY);
        EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;

        opening.store->SetInt("level", 2);
        ASSERT_TRUE(opening.store->Flush());
        // Closes the store before the same file is opened again.
        opening.store.reset();
        std::string error;
        // Opens without StoreOpener, so the replacement must be a sound store that needs no
        // further recovery.
        auto next = PrefStore::Open(file, error);
        ASSERT_TRUE(next) << error;
        EXPECT_EQ(next->GetInt("level"), 2) << "the next start reads what this one saved";
    }
}

TEST(StoreOpener, MovingAsideTakesTheWalAlongAndNeverReplacesAnEarlierCopy) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    std::vector<std::filesystem::path> moved;
    // The rounds follow one another quickly, so a name made from the time alone could repeat; each
    // move still has to find a free one.
    for (int round = 0; round < 3; ++round) {
        std::ofstream(file) << "db " << round;
        std::ofstream(dir / "prefs.db-wal") << "wal " << round;
        std::ofstream(dir / "prefs.db-shm") << "shm " << round;
        std::string error;
        moved.push_back(StoreOpener::MoveAside(file, error));
        ASSERT_FALSE(moved.back().empty()) << error;
        EXPECT_FALSE(std::filesystem::exists(file));
        // A -wal left behind would be picked up by the next database created under the same name.
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db-wal"));
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.db-shm"));
    }
    // Checked only after all the moves: had a later one replaced an earlier copy, round 0 would
    // read "db 2".
    for (int round = 0; round < 3; ++round) {
        std::string base = moved[static_cast<std::size_t>(round)].string();
        EXPECT_EQ(Bytes(base), "db " + std::to_string(round));
        // The suffix stays at the end of the new name, because SQLite finds a WAL by adding -wal
        // to the database's name.
        EXPECT_EQ(Bytes(base + "-wal"), "wal " + std::to_string(round));
        EXPECT_EQ(Bytes(base + "-shm"), "shm " + std::to_string(round));
    }
}

TEST(StoreOpener, SalvageReadsTheNewestRowsFromAWalWhoseDatabaseHeaderIsGone) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    WriteStore(file);
    // A later save that only reached the WAL (the process died before its checkpoint).
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // With automatic checkpoints off, SQLite does not move the update out of the WAL while this
    // connection is open.
    sqlite3_exec(db,
                 "pragma wal_autocheckpoint=0; update prefs set value='{\"level\":26}' "
                 "where key='game_data'",
                 nullptr, nullptr, nullptr);
    // Must come before sqlite3_close: closing the last connection checkpoints the WAL and deletes
    // it.
    std::filesystem::copy_file(dir / "prefs.db-wal", dir / "kept-wal");
    sqlite3_close(db);
    std::filesystem::copy_file(dir / "kept-wal", dir / "prefs.db-wal",
                               std::filesystem::copy_options::overwrite_existing);
    // The header is spoiled last, since SQLite would not have opened the file for the update
    // without it.
    WriteBytes(file, 0, "Not SQLite here!");

    CapturedLog log;
    auto rows = engine::StoreSalvage::Read(file);
    auto it = std::find_if(rows.begin(), rows.end(),
                           [](const auto& row) { return row.key == "game_data"; });
    ASSERT_NE(it, rows.end());
    // Level 26 is the update; 25 would be the older row from WriteStore.
    EXPECT_EQ(it->bytes, "{\"level\":26}");
}

namespace {

// Makes a folder and what is in it unwritable by anyone: immutable where the filesystem and
// the user may set that flag (root ignores permissions but not this flag), read-only
// permissions otherwise. Undone when the test ends.
class UnwritableFolder {
public:
    // The parameter hides the member of the same name and has been moved from, so the body has to
    // say this->folder. Only direct entries are listed, and the folder itself goes last.
    explicit UnwritableFolder(std::filesystem::path folder) : folder(std::move(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(this->folder)) {
            paths.push_back(entry.path());
        }
        paths.push_back(this->folder);
        immutable = true;
        for (const auto& path : paths) {
            // Stops trying after the first failure, since a partly immutable folder is of no use.
            immutable = immutable && SetImmutable(path, true);
        }
        if (!immutable) {
            // Takes back the flags that were set before the failure. Removing write permission is
            // tried only for ordinary users, as root would not be held back by it.
            Release();
            if (geteuid() != 0) {
                std::filesystem::permissions(this->folder, std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_exec);
            }
        }
    }
    ~UnwritableFolder() { Release(); }
    // Whether the folder really is unwritable here.
    bool Works() const { return immutable || geteuid() != 0; }

private:
    // Reads the current flags first, so that only the immutable bit changes. The file is opened
    // for reading because an immutable one cannot be opened for writing. Returns false if any step
    // fails, and closes the descriptor either way.
    static bool SetImmutable(const std::filesystem::path& path, bool on) {
        int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        int flags = 0;
        bool ok = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) {
            close(fd);
        }
        return ok;
    }
    // The flags are cleared before the permissions, because an immutable folder does not accept a
    // change of mode. The error code keeps this from throwing, as the destructor calls it too.
    // Running it twice does no harm.
    void Release() {
        for (const auto& path : paths) {
            SetImmutable(path, false);
        }
        std::error_code ec;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }

    std::filesystem::path folder;
    std::vector<std::filesystem::path> paths;
    bool immutable = false;
};

} // namespace

TEST(StoreOpener, AnUnwritableFolderPlaysFromACopyOfTheStoredProgress) {
    TempFolder dir;
    auto file = dir / "prefs.db";
    WriteStore(file);
    std::string error;
    // The lock is taken and let go at once while the folder can still be written; the second
    // Acquire below has to succeed when it no longer can.
    ASSERT_TRUE(engine::DataFolderLock::Acquire(dir.Path(), error)) << error;
    auto before = Bytes(file);
    // Declared after dir, so it is destroyed first and the temporary folder can be removed again.
    UnwritableFolder unwritable(dir.Path());
    if (!unwritable.Works()) {
        GTEST_SKIP() << "no way here to make a folder unwritable for root";
    }

    CapturedLog log;
    EXPECT_TRUE(engine::DataFolderLock::Acquire(dir.Path(), error)) << error;
    StoreOpening opening = StoreOpener::Open(file, nullptr);
    ASSERT_TRUE(opening.store);
    EXPECT_TRUE(opening.store->IsInMemory());
    EXPECT_EQ(opening.store->GetString("game_data"), GAME_DATA) << "the player's progress";
    EXPECT_EQ(opening.store->GetInt("GameSetting_play_music", 1), 0);
    EXPECT_NE(opening.notice.find("will not be saved"), std::string::npos) << opening.notice;
    EXPECT_NE(opening.notice.find(dir.Path().string()), std::string::npos) << opening.notice;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.string()));
    // The store is sound and only its folder is at fault, so nothing is moved aside and the file
    // keeps its exact bytes.
    EXPECT_TRUE(opening.movedAside.empty());
    EXPECT_EQ(Bytes(file), before);
}

TEST(StoreOpener, ALongPathIsRefusedWithThePathAndTheReason) {
    TempFolder dir;
    std::filesystem::path folder = dir.Path();
    // Adds 12 * 61 = 732 characters to the path.
    for (int i = 0; i < 12; ++i) {
        folder /= std::string(60, 'd');
    }
    std::filesystem::create_directories(folder);
    StoreOpening opening = StoreOpener::Open(folder / "prefs.db", nullptr);
    // Unlike the unwritable folder, this case gets no store in memory: the caller must check for
    // null and show the refusal.
    EXPECT_FALSE(opening.store);
    EXPECT_NE(opening.refusal.find(folder.string()), std::string::npos);
    EXPECT_NE(opening.refusal.find("characters long"), std::string::npos) << opening.refusal;
}
