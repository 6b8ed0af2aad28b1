#pragma once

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

// The preference store: single values under string keys in one SQLite database (WAL mode,
// synchronous=NORMAL) with the table prefs(key TEXT PRIMARY KEY, kind TEXT, value), so that a save
// can be read with the sqlite3 command.
//
// Values set are visible to reads at once but are kept in memory until Flush, which writes them
// all in one transaction: a crash loses at most the changes since the last flush, never half of
// them. A flush that fails keeps the changes for the next one. A stored value that cannot be read
// (unknown kind, a number of the wrong type) is logged and treated as absent.
class PrefStore {
public:
    // Opens, creating when missing, the database at `path`. Null, with the reason in `error`, when
    // the file cannot be opened or written.
    static std::unique_ptr<PrefStore> Open(const std::filesystem::path& path, std::string& error);
    // A store that lives only as long as the process.
    static std::unique_ptr<PrefStore> OpenInMemory();
    // Open, or, when that fails, an error on the log naming the path and the reason and an
    // in-memory store holding whatever could still be read from the file.
    static std::unique_ptr<PrefStore> OpenOrFallBack(const std::filesystem::path& path);

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool Has(std::string_view key) const;
    std::optional<PrefValue> Get(std::string_view key) const;
    // The typed reads return the fallback when the key is absent or holds another kind.
    int GetInt(std::string_view key, int fallback = 0) const;
    double GetFloat(std::string_view key, double fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    // Every key that holds a value, flushed or not, in key order (for backups of the store).
    std::vector<std::string> Keys() const;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, double value);
    void SetString(std::string_view key, std::string value);
    void Delete(std::string_view key);
    void DeleteAll();
    // Writes every change since the last flush in one transaction; false (logged) on failure.
    bool Flush();

    bool IsInMemory() const { return path.empty(); }
    const std::filesystem::path& Path() const { return path; }
    std::size_t PendingChanges() const { return pending.size() + (clearAll ? 1 : 0); }

private:
    PrefStore(sqlite3* db, std::filesystem::path path);
    bool Prepare(std::string& error);
    void Set(std::string_view key, std::optional<PrefValue> value);
    std::optional<PrefValue> ReadStored(std::string_view key) const;
    bool WriteChange(const std::string& key, const std::optional<PrefValue>& value);
    bool Exec(const char* sql);
    std::string LastError() const;

    sqlite3* db;
    std::filesystem::path path;
    sqlite3_stmt* selectStmt = nullptr;
    sqlite3_stmt* upsertStmt = nullptr;
    sqlite3_stmt* deleteStmt = nullptr;
    // Changes not yet flushed; an empty optional is a deletion.
    std::map<std::string, std::optional<PrefValue>, std::less<>> pending;
    bool clearAll = false;
};

} // namespace engine
