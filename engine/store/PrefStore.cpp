/*
 * Keeps typed values in a SQLite table and buffers changes to them in memory. Opening a file
 * checks its contents first, then creates the table, prepares the statements that reads and writes
 * share, and probes for write access. A read looks in the pending changes before the table, and a
 * pending DeleteAll hides the table's rows. Flush applies that clear and then the pending changes
 * in one transaction, and forgets them only after the commit. Error codes and messages come from
 * the connection's last call, so they have to be fetched before a rollback runs.
 */
#include "engine/store/PrefStore.h"

#include "engine/base/Log.h"

#include <cstring>
#include <limits>
#include <set>
#include <sqlite3.h>

namespace engine {
namespace {

// The value column has no declared type, so SQLite converts nothing and a value comes back with
// the type it was bound with, which DecodeRow checks against kind. CheckContents expects these
// column names in this order.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value)";
constexpr const char* SELECT_SQL = "SELECT kind, value FROM prefs WHERE key = ?1";
// WriteChange and BindRow both fill these three parameters, so their numbering must stay in step
// with both.
constexpr const char* UPSERT_SQL = "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                                   "value = excluded.value";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";

// The cases follow the order of the alternatives in PrefValue. The names are stored in the file
// and matched by DecodeRow, so changing one makes existing rows unreadable.
const char* KindName(const PrefValue& value) {
    switch (value.index()) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

std::string Quoted(std::string_view key) {
    std::string text = "\"";
    text += key;
    text += '"';
    return text;
}

// Reads one row's value, or nothing when its kind and its SQLite type disagree.
std::optional<PrefValue> DecodeRow(std::string_view kind, sqlite3_stmt* stmt) {
    // The type is asked for before the value is fetched, because SQLite leaves it undefined once a
    // fetch has converted the column.
    int type = sqlite3_column_type(stmt, 1);
    if (kind == "int" && type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
        // SQLite integers have 64 bits. With a 32-bit int, a stored 3000000000 is above 2147483647
        // and counts as unreadable instead of wrapping to a negative number.
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return PrefValue(static_cast<int>(v));
    }
    // An integer is accepted too, so a float row written by hand with the value 2 reads as 2.0.
    if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        return PrefValue(sqlite3_column_double(stmt, 1));
    }
    if (kind == "string" && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        // The length comes from SQLite and not from a terminator, so text with a zero byte inside
        // keeps its full length.
        return PrefValue(
            std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
    }
    return std::nullopt;
}

// The pointer is null for NULL and for an empty blob, and both become an empty string. A number is
// given as its text, which is how CheckContents can compare a count with "0".
std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                 : std::string();
}

// The kind and value of a row as they are, from two adjacent columns.
StoredRow ReadRawRow(sqlite3_stmt* stmt, int kindColumn) {
    StoredRow row;
    row.kind = ColumnText(stmt, kindColumn);
    // The value follows the kind: column 1 when the kind is column 0, as in SELECT_SQL, and column
    // 2 in the query of OpenCopyInMemory, which has the key first.
    int value = kindColumn + 1;
    switch (sqlite3_column_type(stmt, value)) {
    case SQLITE_INTEGER:
        row.type = StoredRow::Type::Integer;
        row.integer = sqlite3_column_int64(stmt, value);
        break;
    case SQLITE_FLOAT:
        row.type = StoredRow::Type::Float;
        row.real = sqlite3_column_double(stmt, value);
        break;
    case SQLITE_TEXT:
        row.type = StoredRow::Type::Text;
        row.bytes = ColumnText(stmt, value);
        break;
    case SQLITE_BLOB:
        row.type = StoredRow::Type::Blob;
        row.bytes = ColumnText(stmt, value);
        break;
    default:
        break;
    }
    return row;
}

// SQLite takes its own copy of the key. The reads reset their statement without clearing its
// bindings, so a borrowed pointer would stay bound after the caller's string is gone.
void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Binds by the row's own storage type and not by its kind, so a row whose two disagree is written
// back unchanged.
void BindRow(sqlite3_stmt* stmt, const StoredRow& row) {
    BindKey(stmt, row.key);
    sqlite3_bind_text(stmt, 2, row.kind.data(), static_cast<int>(row.kind.size()),
                      SQLITE_TRANSIENT);
    int size = static_cast<int>(row.bytes.size());
    switch (row.type) {
    case StoredRow::Type::Integer:
        sqlite3_bind_int64(stmt, 3, row.integer);
        break;
    case StoredRow::Type::Float:
        sqlite3_bind_double(stmt, 3, row.real);
        break;
    case StoredRow::Type::Text:
        sqlite3_bind_text(stmt, 3, row.bytes.data(), size, SQLITE_TRANSIENT);
        break;
    case StoredRow::Type::Blob:
        sqlite3_bind_blob(stmt, 3, row.bytes.data(), size, SQLITE_TRANSIENT);
        break;
    case StoredRow::Type::Null:
        sqlite3_bind_null(stmt, 3);
        break;
    }
}

StoreFailure FailureOf(int code) {
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY. I/O errors and a full disk count as ReadOnly, so that they do not
    // condemn the file as damaged; a code not listed does.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return StoreFailure::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
    case SQLITE_IOERR:
    case SQLITE_FULL:
        return StoreFailure::ReadOnly;
    default:
        return StoreFailure::Damaged;
    }
}

// What the player is told when a save fails with this SQLite code.
std::string SaveProblemOf(int code) {
    // Tells apart the cases that FailureOf puts together under ReadOnly, since a full disk and a
    // protected folder call for different action by the player.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another program is using the saved game";
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return "the save folder cannot be written";
    case SQLITE_IOERR:
        return "the disk reported an error";
    default:
        return "the save file cannot be written";
    }
}

// The first column of the first row of `sql`, or nothing (with the code in `rc`) on failure.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::optional<std::string> text;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            text = ColumnText(stmt, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            // A query without rows succeeds with an empty text, so that callers can take a missing
            // value to mean failure.
            text = std::string();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return text;
}

} // namespace

// Takes ownership of the handle, even one whose open failed. An empty path marks the store as in
// memory.
PrefStore::PrefStore(sqlite3* db, std::filesystem::path path) : db(db), path(std::move(path)) {}

PrefStore::~PrefStore() {
    // A store that failed to open has no changes and goes straight to releasing its handles, where
    // SQLite accepts null pointers.
    if (!pending.empty() || clearAll) {
        Flush();
    }
    // The statements go first: sqlite3_close refuses to close a connection that still has
    // unfinalized ones.
    sqlite3_finalize(selectStmt);
    sqlite3_finalize(upsertStmt);
    sqlite3_finalize(deleteStmt);
    sqlite3_close(db);
}

// Adds the operating system's reason where SQLite recorded one, as in "unable to open database
// file (Permission denied)".
std::string PrefStore::LastError() const {
    std::string text = sqlite3_errmsg(db);
    int sys = sqlite3_system_errno(db);
    if (sys != 0) {
        text += " (";
        text += std::strerror(sys);
        text += ")";
    }
    return text;
}

// Classifies the connection's most recent error, so it must be called before anything else runs on
// the connection.
StoreError PrefStore::Failed(std::string message) const {
    return {FailureOf(sqlite3_extended_errcode(db)), std::move(message)};
}

bool PrefStore::Exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A file that fails SQLite's own check, or whose tables are not this store's, is damaged. Both
// are read before anything is written, so a damaged file is left exactly as it was found.
bool PrefStore::CheckContents(StoreError& error) {
    int rc = SQLITE_OK;
    // The check gives the single row "ok" for a sound file; otherwise the first row, which is the
    // one QueryText returns, describes a problem.
    auto check = QueryText(db, "PRAGMA quick_check", rc);
    if (!check) {
        error = Failed(LastError());
        return false;
    }
    if (*check != "ok") {
        error = {StoreFailure::Damaged, "the file fails SQLite's check: " + *check};
        return false;
    }
    auto columns =
        QueryText(db, "SELECT group_concat(name, ',') FROM pragma_table_info('prefs')", rc);
    auto tables = QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", rc);
    if (!columns || !tables) {
        error = Failed(LastError());
        return false;
    }
    // Without a prefs table group_concat gives NULL, read here as an empty text. A new file has no
    // columns and a count of "0" and passes; no columns with a count of "1" is some other
    // program's database and is refused.
    bool empty = columns->empty() && *tables == "0";
    if (!empty && *columns != "key,kind,value") {
        error = {StoreFailure::Damaged, columns->empty()
                                            ? "the file is a database without a prefs table"
                                            : "its prefs table has the columns (" + *columns +
                                                  ") instead of (key,kind,value)"};
        return false;
    }
    return true;
}

// Needs the prefs table to exist, since SQLite resolves names while preparing. The chain stops at
// the first failure, and the destructor finalizes what was prepared before it.
bool PrefStore::PrepareStatements() {
    return sqlite3_prepare_v3(db, SELECT_SQL, -1, SQLITE_PREPARE_PERSISTENT, &selectStmt,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db, UPSERT_SQL, -1, SQLITE_PREPARE_PERSISTENT, &upsertStmt,
                              nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db, DELETE_SQL, -1, SQLITE_PREPARE_PERSISTENT, &deleteStmt,
                              nullptr) == SQLITE_OK;
}

bool PrefStore::Prepare(StoreError& error) {
    if (!IsInMemory() && !CheckContents(error)) {
        return false;
    }
    // The order matters: the journal mode cannot change inside a transaction, and the statements
    // compile only once the table exists.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") || !Exec(SCHEMA) ||
        !PrepareStatements()) {
        error = Failed(LastError());
        return false;
    }
    // SQLite can open a write-protected file read-only and still report success, so the handle has
    // to be asked.
    if (!IsInMemory() && sqlite3_db_readonly(db, "main") == 1) {
        error = {StoreFailure::ReadOnly, "the file is read-only"};
        return false;
    }
    // The probe makes a file or folder that cannot be written fail here rather than at the first
    // save. Another program holding the write lock is not a reason to give up the file: reads
    // work, and saves are retried until it lets go.
    if (!Exec("BEGIN IMMEDIATE") || !Exec("COMMIT")) {
        // Both are saved before the rollback, which would replace the connection's last error. If
        // BEGIN itself failed, the rollback has nothing to undo and its result is ignored.
        int code = sqlite3_extended_errcode(db);
        std::string message = LastError();
        Exec("ROLLBACK");
        if (FailureOf(code) != StoreFailure::Busy) {
            error = {FailureOf(code), message};
            return false;
        }
        // The store opens all the same; the first Flush that commits changes clears this text.
        saveProblem = SaveProblemOf(code);
        Log::Warning("The preference store " + path.string() +
                     " is held by another program; saves wait until it lets go");
    }
    return true;
}

// Rejects unusable paths before SQLite sees them, then opens the file and leaves the rest to
// Prepare. On failure the returned pointer is null and the handle is already closed.
std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& path, StoreError& error) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // SQLite's limit includes the terminating zero, hence >=: with a limit of 512, a path of 511
    // characters is accepted and one of 512 is refused. The absolute path is measured because a
    // relative one is expanded on opening.
    if (vfs && full.string().size() >= static_cast<std::size_t>(vfs->mxPathname)) {
        error = {StoreFailure::BadPath, "the path is " + std::to_string(full.string().size()) +
                                            " characters long and SQLite opens at most " +
                                            std::to_string(vfs->mxPathname - 1)};
        return nullptr;
    }
    // A missing path passes this test and is created by the open below.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        error = {StoreFailure::Damaged, "it is a folder or a device, not a file"};
        return nullptr;
    }
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The store owns the handle before the result is looked at: a failed open usually still yields
    // a handle, which carries the error text and must be closed. It is null only when memory ran
    // out.
    std::unique_ptr<PrefStore> store(new PrefStore(db, path));
    if (rc != SQLITE_OK) {
        error = db ? store->Failed(store->LastError())
                   : StoreError{StoreFailure::ReadOnly, "out of memory"};
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // The long wait covers the checks and the write probe in Prepare.
    sqlite3_busy_timeout(db, OPEN_WAIT_MS);
    if (!store->Prepare(error)) {
        return nullptr;
    }
    // During play a save must not hold a frame up for long; a busy save is retried later.
    sqlite3_busy_timeout(db, SAVE_WAIT_MS);
    return store;
}

// The text is overwritten on success too, and is then empty.
std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& path, std::string& error) {
    StoreError why;
    auto store = Open(path, why);
    error = why.message;
    return store;
}

// Returns a store even when Prepare fails. The null checks on the statements in the reads, Flush
// and Restore then stand in for whatever was not prepared.
std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<PrefStore> store(new PrefStore(db, {}));
    StoreError error;
    if (!store->Prepare(error)) {
        Log::Error("Cannot create the in-memory preference store: " + error.message);
    }
    return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenCopyInMemory(const std::filesystem::path& path,
                                                       std::string problem) {
    auto memory = OpenInMemory();
    // Flushes into memory succeed, yet the player's progress is still not on disk, so this flag
    // stops Flush from clearing saveProblem.
    memory->copyOnly = true;
    memory->saveProblem = std::move(problem);
    // A plain read-only open reads the WAL too; where even that cannot be opened (the -shm file
    // cannot be made in a read-only folder) the file is read as it lies on the disk, which holds
    // every acknowledged save because each flush checkpoints.
    std::vector<StoredRow> rows;
    std::string error = "no such file";
    std::error_code ec;
    // If the first attempt breaks off midway its rows stay in the list. The second may add the
    // same keys again, and the upsert in Restore lets the later row win.
    for (const char* form : {"file:%s", "file:%s?immutable=1"}) {
        if (!std::filesystem::is_regular_file(path, ec)) {
            break;
        }
        char* uri = sqlite3_mprintf(form, path.c_str());
        sqlite3* source = nullptr;
        sqlite3_open_v2(uri, &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_free(uri);
        sqlite3_stmt* stmt = nullptr;
        int rc =
            sqlite3_prepare_v2(source, "SELECT key, kind, value FROM prefs", -1, &stmt, nullptr);
        // Setting rc back to SQLITE_OK keeps the loop going; it ends with SQLITE_DONE after the
        // last row or with an error code. A failed prepare skips it.
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            rows.push_back(ReadRawRow(stmt, 1));
            rows.back().key = ColumnText(stmt, 0);
            rc = SQLITE_OK;
        }
        // The text belongs to the connection, so it is copied before the close. It is not empty
        // even after a full read, which is why it is cleared on SQLITE_DONE.
        error = sqlite3_errmsg(source);
        sqlite3_finalize(stmt);
        sqlite3_close(source);
        if (rc == SQLITE_DONE) {
            error.clear();
            break;
        }
    }
    // The rows bypass the pending changes, so unreadable values survive as they are and the new
    // store starts with nothing to flush.
    memory->Restore(rows);
    if (!error.empty()) {
        Log::Error("Cannot read the preference store " + path.string() + ": " + error +
                   (rows.empty() ? "; playing from an empty store in memory"
                                 : "; playing from the " + std::to_string(rows.size()) +
                                       " values read before that"));
    } else {
        Log::Info("Read " + std::to_string(rows.size()) + " values from " + path.string() +
                  " into memory");
    }
    return memory;
}

std::optional<PrefValue> PrefStore::ReadStored(std::string_view key) const {
    // After DeleteAll the table keeps its old rows until the next Flush, so it must not be
    // consulted.
    if (clearAll || selectStmt == nullptr) {
        return std::nullopt;
    }
    BindKey(selectStmt, key);
    std::optional<PrefValue> value;
    int rc = sqlite3_step(selectStmt);
    if (rc == SQLITE_ROW) {
        const auto* kind = reinterpret_cast<const char*>(sqlite3_column_text(selectStmt, 0));
        value = DecodeRow(kind ? kind : "", selectStmt);
        if (!value) {
            Log::Error("Preference " + Quoted(key) + " holds an unreadable value of kind '" +
                       (kind ? kind : "") + "'; treated as absent");
        }
    } else if (rc != SQLITE_DONE) {
        Log::Error("Cannot read preference " + Quoted(key) + " from " + path.string() + ": " +
                   LastError());
    }
    // Ends the read. A statement left on its row would keep a read transaction open and stop the
    // checkpoint from emptying the WAL. The kind pointer is invalid from here on.
    sqlite3_reset(selectStmt);
    return value;
}

std::optional<StoredRow> PrefStore::ReadRow(std::string_view key) const {
    if (clearAll || selectStmt == nullptr || pending.find(key) != pending.end()) {
        return std::nullopt;
    }
    BindKey(selectStmt, key);
    std::optional<StoredRow> row;
    if (sqlite3_step(selectStmt) == SQLITE_ROW) {
        row = ReadRawRow(selectStmt, 0);
        // SELECT_SQL does not return the key, so it is filled in here to make the row complete for
        // Restore.
        row->key = std::string(key);
    }
    sqlite3_reset(selectStmt);
    return row;
}

std::optional<PrefValue> PrefStore::Get(std::string_view key) const {
    // A pending deletion is found here as an empty value and returned as such, so the old row in
    // the table does not show through.
    if (auto it = pending.find(key); it != pending.end()) {
        return it->second;
    }
    return ReadStored(key);
}

// Merges the table with the pending changes: with a and b stored, b deleted and c set, the result
// is a and c. After DeleteAll the table is skipped and only c would remain. The set keeps the keys
// sorted and unique.
std::vector<std::string> PrefStore::Keys() const {
    std::set<std::string> keys;
    sqlite3_stmt* stmt = nullptr;
    if (!clearAll &&
        sqlite3_prepare_v2(db, "SELECT key FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            keys.insert(key ? key : "");
        }
    }
    sqlite3_finalize(stmt);
    for (const auto& [key, value] : pending) {
        if (value) {
            keys.insert(key);
        } else {
            keys.erase(key);
        }
    }
    return {keys.begin(), keys.end()};
}

bool PrefStore::Has(std::string_view key) const {
    if (auto it = pending.find(key); it != pending.end()) {
        return it->second.has_value();
    }
    // Asks for the raw row and not for Get, which would report an unreadable value as absent.
    return ReadRow(key).has_value();
}

// The typed reads do not convert between kinds: a key set to the float 2.0 gives the fallback
// here, and an integer gives it in GetFloat.
int PrefStore::GetInt(std::string_view key, int fallback) const {
    auto value = Get(key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : fallback;
}

double PrefStore::GetFloat(std::string_view key, double fallback) const {
    auto value = Get(key);
    return value && std::holds_alternative<double>(*value) ? std::get<double>(*value) : fallback;
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
    auto value = Get(key);
    if (value && std::holds_alternative<std::string>(*value)) {
        return std::get<std::string>(std::move(*value));
    }
    return std::string(fallback);
}

// A later change replaces an earlier one to the same key, so a flush writes a key once, with its
// last value. An empty value records a deletion.
void PrefStore::Set(std::string_view key, std::optional<PrefValue> value) {
    if (auto it = pending.find(key); it != pending.end()) {
        it->second = std::move(value);
    } else {
        pending.emplace(std::string(key), std::move(value));
    }
}

void PrefStore::SetInt(std::string_view key, int value) {
    Set(key, PrefValue(value));
}
void PrefStore::SetFloat(std::string_view key, double value) {
    Set(key, PrefValue(value));
}
void PrefStore::SetString(std::string_view key, std::string value) {
    Set(key, PrefValue(std::move(value)));
}
void PrefStore::Delete(std::string_view key) {
    Set(key, std::nullopt);
}

// Drops the earlier changes but lets later ones through: after setting a, DeleteAll and setting b,
// a flush leaves only b, because WriteChanges empties the table first.
void PrefStore::DeleteAll() {
    pending.clear();
    clearAll = true;
}

// Runs inside the transaction that WriteChanges opened. Deleting a key that is not in the table
// also counts as success.
bool PrefStore::WriteChange(const std::string& key, const std::optional<PrefValue>& value) {
    sqlite3_stmt* stmt = value ? upsertStmt : deleteStmt;
    BindKey(stmt, key);
    if (value) {
        sqlite3_bind_text(stmt, 2, KindName(*value), -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&*value)) {
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const double* d = std::get_if<double>(&*value)) {
            sqlite3_bind_double(stmt, 3, *d);
        } else {
            const auto& s = std::get<std::string>(*value);
            sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
    }
    bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    sqlite3_reset(stmt);
    // The kind and string were bound without a copy, so the bindings must go before the caller
    // clears the pending values they point into.
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool PrefStore::WriteChanges() {
    // IMMEDIATE takes the write lock at the start, so another writer is met here and not midway.
    // On failure the transaction may be left open, and the caller must roll it back.
    bool ok = Exec("BEGIN IMMEDIATE") && (!clearAll || Exec("DELETE FROM prefs"));
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
        ok = WriteChange(it->first, it->second);
    }
    return ok && Exec("COMMIT");
}

// Copies the WAL into the database file and empties it. The save is already durable in the WAL
// when this runs; a checkpoint held up by a reader is only retried at the next flush.
void PrefStore::Checkpoint() {
    if (IsInMemory()) {
        return;
    }
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    // Warns only when the previous checkpoint did not fail too, so a long-lived reader causes one
    // warning and not one at each flush.
    if (rc != SQLITE_OK && !checkpointDue) {
        Log::Warning("Cannot checkpoint " + path.string() + " yet: " + LastError() +
                     "; the last saves stay in its -wal file until the next save");
    }
    checkpointDue = rc != SQLITE_OK;
}

bool PrefStore::Flush() {
    // With nothing to write, a flush still retries a checkpoint that an earlier save left undone.
    if (pending.empty() && !clearAll) {
        if (checkpointDue) {
            Checkpoint();
        }
        return true;
    }
    if (upsertStmt == nullptr) {
        return false;
    }
    if (!WriteChanges()) {
        // Taken before the rollback, which would replace the error.
        int code = sqlite3_extended_errcode(db);
        std::string error = LastError();
        Exec("ROLLBACK");
        Log::Error("Cannot save preferences to " + (IsInMemory() ? "memory" : path.string()) +
                   ": " + error + "; the changes are kept for the next save");
        saveProblem = SaveProblemOf(code);
        return false;
    }
    // Cleared only after the commit; on the failure path above both stay as they were, so the next
    // flush tries the whole set again.
    pending.clear();
    clearAll = false;
    if (!copyOnly) {
        saveProblem.clear();
    }
    Checkpoint();
    return true;
}

bool PrefStore::FlushWaiting(int waitMs) {
    if (IsInMemory()) {
        return Flush();
    }
    // The timeout belongs to the connection, so it covers the write lock and the checkpoint alike.
    // It is set back whatever the result, or later saves during play could stall a frame.
    sqlite3_busy_timeout(db, waitMs);
    bool ok = Flush();
    sqlite3_busy_timeout(db, SAVE_WAIT_MS);
    return ok;
}

// Leaves the pending changes alone; a later Flush writes them over the restored rows. When a key
// occurs twice in the list, the later row wins.
bool PrefStore::Restore(const std::vector<StoredRow>& rows) {
    if (upsertStmt == nullptr) {
        return false;
    }
    bool ok = Exec("BEGIN IMMEDIATE");
    for (auto it = rows.begin(); ok && it != rows.end(); ++it) {
        BindRow(upsertStmt, *it);
        ok = sqlite3_step(upsertStmt) == SQLITE_DONE;
        sqlite3_reset(upsertStmt);
        sqlite3_clear_bindings(upsertStmt);
    }
    ok = ok && Exec("COMMIT");
    // A single failed row undoes them all. The error is logged before the rollback can replace it.
    if (!ok) {
        Log::Error("Cannot write the salvaged preferences to " +
                   (IsInMemory() ? "memory" : path.string()) + ": " + LastError());
        Exec("ROLLBACK");
        return false;
    }
    Checkpoint();
    return true;
}

} // namespace engine
