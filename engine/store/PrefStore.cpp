#include "engine/store/PrefStore.h"

#include "engine/base/Log.h"

#include <cstring>
#include <limits>
#include <set>
#include <sqlite3.h>

namespace engine {
namespace {

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT, value)";
constexpr const char* SELECT_SQL = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* UPSERT_SQL = "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, "
                                   "value = excluded.value";
constexpr const char* DELETE_SQL = "DELETE FROM prefs WHERE key = ?1";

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
    int type = sqlite3_column_type(stmt, 1);
    if (kind == "int" && type == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return PrefValue(static_cast<int>(v));
    }
    if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
        return PrefValue(sqlite3_column_double(stmt, 1));
    }
    if (kind == "string" && type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        return PrefValue(
            std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
    }
    return std::nullopt;
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

} // namespace

PrefStore::PrefStore(sqlite3* db, std::filesystem::path path) : db(db), path(std::move(path)) {}

PrefStore::~PrefStore() {
    if (!pending.empty() || clearAll) {
        Flush();
    }
    sqlite3_finalize(selectStmt);
    sqlite3_finalize(upsertStmt);
    sqlite3_finalize(deleteStmt);
    sqlite3_close(db);
}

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

bool PrefStore::Exec(const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PrefStore::Prepare(std::string& error) {
    // The probe transaction makes a read-only file or folder fail here rather than at the first
    // save, and reading the journal mode fails at once on a file that is not a database.
    bool ok = Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=NORMAL") &&
              Exec(SCHEMA) && Exec("BEGIN IMMEDIATE") && Exec("COMMIT") &&
              sqlite3_prepare_v3(db, SELECT_SQL, -1, SQLITE_PREPARE_PERSISTENT, &selectStmt,
                                 nullptr) == SQLITE_OK &&
              sqlite3_prepare_v3(db, UPSERT_SQL, -1, SQLITE_PREPARE_PERSISTENT, &upsertStmt,
                                 nullptr) == SQLITE_OK &&
              sqlite3_prepare_v3(db, DELETE_SQL, -1, SQLITE_PREPARE_PERSISTENT, &deleteStmt,
                                 nullptr) == SQLITE_OK;
    if (ok && !IsInMemory() && sqlite3_db_readonly(db, "main") == 1) {
        error = "the file is read-only";
        return false;
    }
    if (!ok) {
        error = LastError();
    }
    return ok;
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::filesystem::path& path, std::string& error) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<PrefStore> store(new PrefStore(db, path));
    if (rc != SQLITE_OK) {
        error = db ? store->LastError() : "out of memory";
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // Only an outside reader checkpointing can hold us up; a frame should not wait long for it.
    sqlite3_busy_timeout(db, 250);
    if (!store->Prepare(error)) {
        return nullptr;
    }
    return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    sqlite3* db = nullptr;
    sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::unique_ptr<PrefStore> store(new PrefStore(db, {}));
    std::string error;
    if (!store->Prepare(error)) {
        Log::Error("Cannot create the in-memory preference store: " + error);
    }
    return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenOrFallBack(const std::filesystem::path& path) {
    std::string error;
    if (auto store = Open(path, error)) {
        return store;
    }
    auto memory = OpenInMemory();
    // Keep what the file still holds, so a read-only save shows the player's progress.
    sqlite3* source = nullptr;
    bool copied = false;
    if (sqlite3_open_v2(path.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(memory->db, "main", source, "main");
        copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
    }
    sqlite3_close(source);
    Log::Error("Cannot open the preference store " + path.string() + ": " + error +
               (copied ? "; playing on with a copy in memory, progress will not be saved"
                       : "; playing on with an empty store in memory, progress will not be saved"));
    return memory;
}

std::optional<PrefValue> PrefStore::ReadStored(std::string_view key) const {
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
    sqlite3_reset(selectStmt);
    return value;
}

std::optional<PrefValue> PrefStore::Get(std::string_view key) const {
    if (auto it = pending.find(key); it != pending.end()) {
        return it->second;
    }
    return ReadStored(key);
}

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
    return Get(key).has_value();
}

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

void PrefStore::DeleteAll() {
    pending.clear();
    clearAll = true;
}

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
    sqlite3_clear_bindings(stmt);
    return ok;
}

bool PrefStore::Flush() {
    if (pending.empty() && !clearAll) {
        return true;
    }
    if (upsertStmt == nullptr) {
        return false;
    }
    bool ok = Exec("BEGIN IMMEDIATE") && (!clearAll || Exec("DELETE FROM prefs"));
    for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
        ok = WriteChange(it->first, it->second);
    }
    ok = ok && Exec("COMMIT");
    if (!ok) {
        std::string error = LastError();
        Exec("ROLLBACK");
        Log::Error("Cannot save preferences to " + (IsInMemory() ? "memory" : path.string()) +
                   ": " + error + "; the changes are kept for the next save");
        return false;
    }
    pending.clear();
    clearAll = false;
    return true;
}

} // namespace engine
