#pragma once

#include "engine/store/StoredRow.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One stored preference: an integer, a float or a string.
using PrefValue = std::variant<int, double, std::string>;

// Why a store file could not be opened, so that the caller can choose: move a damaged file
// aside, play on from a copy when it cannot be written, or refuse a path SQLite cannot take.
enum class StoreFailure { None, Damaged, Busy, ReadOnly, BadPath };

struct StoreError {
    StoreFailure failure = StoreFailure::None;
    std::string message;
};

// The preference store: single values under string keys in one SQLite database (WAL mode,
// synchronous=NORMAL) with the table prefs(key TEXT PRIMARY KEY, kind TEXT, value), so that a save
// can be read with the sqlite3 command.
//
// Values set are visible to reads at once but are kept in memory until Flush, which writes them
// all in one transaction and then checkpoints the WAL into the database file, so that the file
// alone holds every save Flush reported done (a backup copied over it is never rolled forward by
// a stray -wal). A crash loses at most the changes since the last flush, never half of them. A
// flush that fails keeps the changes for the next one. A stored value that cannot be read
// (unknown kind, a value of the wrong SQLite type) is logged and treated as absent; ReadRow still
// gives it as it is, so that its reader can move it aside.
class PrefStore {
public:
    // How long an open waits for another program holding the file (a backup tool, an open
    // sqlite3), how long a save during play waits, and how long the last save at exit waits.
    static constexpr int OPEN_WAIT_MS = 5000;
    static constexpr int SAVE_WAIT_MS = 250;
    static constexpr int EXIT_WAIT_MS = 3000;

    // Opens, creating when missing, the database at `path`. Null, with the reason in `error`, when
    // the file cannot be opened, read or written. A file that opens but is held by another
    // program for writing opens anyway, with SaveProblem set, and saves once it is free.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& path, StoreError& error);
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& path, std::string& error);
    // A store that lives only as long as the process.
    static std::unique_ptr<PrefStore> OpenInMemory();
    // An in-memory store holding the rows that the file at `path` still gives when read without
    // writing, for playing on when the file cannot be written; `saveProblem` says why in plain
    // words. What could not be read is logged with the path.
    static std::unique_ptr<PrefStore> OpenCopyInMemory(const std::filesystem::path& path,
                                                       std::string saveProblem);

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // Whether a value is stored under `key`, readable or not: a caller that checks before
    // writing (a new player, a free backup name) never replaces an unreadable value.
    bool Has(std::string_view key) const;
    std::optional<PrefValue> Get(std::string_view key) const;
    // The typed reads return the fallback when the key is absent or holds another kind.
    int GetInt(std::string_view key, int fallback = 0) const;
    double GetFloat(std::string_view key, double fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // The stored row of `key` as it is, readable or not; nothing when there is none or a change
    // not yet flushed replaces it.
    std::optional<StoredRow> ReadRow(std::string_view key) const;

    // Every key that holds a value, flushed or not, in key order (for backups of the store).
    std::vector<std::string> Keys() const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, double value);
    void SetString(std::string_view key, std::string value);
    void Delete(std::string_view key);
    void DeleteAll();
    // Writes every change since the last flush in one transaction and checkpoints; false
    // (logged, SaveProblem set) on failure.
    bool Flush();
    // Flush, waiting up to `waitMs` for another program to let go of the file.
    bool FlushWaiting(int waitMs);
    // Writes `rows` as they are, in one transaction, at once (salvage into a fresh store).
    bool Restore(const std::vector<StoredRow>& rows);

    bool IsInMemory() const { return path.empty(); }
    const std::filesystem::path& Path() const { return path; }
    std::size_t PendingChanges() const { return pending.size() + (clearAll ? 1 : 0); }
    // Plain words for the player while progress is not being saved ("the disk is full"); empty
    // while saves succeed.
    const std::string& SaveProblem() const { return saveProblem; }

private:
    PrefStore(sqlite3* db, std::filesystem::path path);
    bool Prepare(StoreError& error);
    bool CheckContents(StoreError& error);
    bool PrepareStatements();
    void Set(std::string_view key, std::optional<PrefValue> value);
    std::optional<PrefValue> ReadStored(std::string_view key) const;
    bool WriteChange(const std::string& key, const std::optional<PrefValue>& value);
    bool WriteChanges();
    void Checkpoint();
    bool Exec(const char* sql);
    std::string LastError() const;
    StoreError Failed(std::string message) const;

    sqlite3* db;
    std::filesystem::path path;
    sqlite3_stmt* selectStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    // Changes not yet flushed; an empty optional is a deletion.
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending;
    bool clearAll = false;
    bool checkpointDue = false;
    std::string saveProblem;
    // Set for a copy in memory of a file that cannot be written: saves never reach the file.
    bool copyOnly = false;
};

} // namespace engine
