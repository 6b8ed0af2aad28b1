/*
 * Inspects a SQLite file through a read-only connection that each call opens and closes itself, so
 * the checks share no state and a missing file is not created. One check returns text that also
 * carries failures; the other turns every failure into false.
 */
#include "game/driver/StoreCheck.h"

#include <sqlite3.h>

namespace game {

std::string StoreCheck::Integrity(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite normally hands back a handle even when opening fails; it carries the message and
        // still has to be closed. Closing null does nothing.
        std::string why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return "cannot open " + path.string() + ": " + why;
    }
    sqlite3_stmt* stmt = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
        result = std::string("integrity_check failed: ") + sqlite3_errmsg(db);
    } else {
        // A sound file gives the single row "ok". Several problems come as several rows, joined
        // with "; ".
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const unsigned char* line = sqlite3_column_text(stmt, 0);
            result += (result.empty() ? "" : "; ") +
                      std::string(line ? reinterpret_cast<const char*>(line) : "");
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result;
}

bool StoreCheck::HasKey(const std::filesystem::path& path, const std::string& key) {
    sqlite3* db = nullptr;
    bool found = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key = ?", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            // Binding matches the key literally, quotes included. Parameters count from 1.
            sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            found = sqlite3_step(stmt) == SQLITE_ROW;
        }
        // The statement stays null when preparing fails, and finalizing null does nothing.
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return found;
}

} // namespace game
