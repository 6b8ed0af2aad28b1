#pragma once

#include "engine/store/StoredRow.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace engine {

// Reading what can still be read from a damaged preference store.
class StoreSalvage {
public:
    // The rows of the damaged database at `file` and its -wal file: through SQLite as far as it
    // reads them, and, when SQLite stops early or cannot read the file at all, the rows found by
    // scanning the bytes of both files for keys SQLite did not give.
    static std::vector<StoredRow> Read(const std::filesystem::path& file);
    // Every prefs row laid out in `bytes` as SQLite writes a record of three columns (a key text,
    // a kind 'int', 'float' or 'string', a value); of several rows with one key the last wins.
    static std::vector<StoredRow> ScanBytes(std::string_view bytes);
};

} // namespace engine
