#pragma once

#include <filesystem>
#include <sqlite3.h>
#include <stdlib.h>
#include <string>

namespace storetest {

// A fresh folder under /tmp, removed with everything in it when the test ends.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "catseek-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const char* name) const { return path / name; }

private:
    std::filesystem::path path;
};

// The first column of every row of `sql` on the database at `file`, joined by '|'; how an
// outside reader (the sqlite3 command) sees the save.
inline std::string Query(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql,
            [](void* result, int columns, char** values, char**) {
                auto& text = *static_cast<std::string*>(result);
                for (int i = 0; i < columns; ++i) {
                    text += (text.empty() ? "" : "|");
                    text += values[i] ? values[i] : "NULL";
                }
                return 0;
            },
            &out, nullptr);
    }
    sqlite3_close(db);
    return out;
}

// Runs `sql` on the database at `file`, creating the file when missing.
inline void Exec(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace storetest
