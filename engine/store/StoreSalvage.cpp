/*
 * Recovers rows from a damaged database in two ways. ReadWithSqlite runs a plain query and keeps
 * what arrives before an error. If that did not reach the end, Read goes through the raw bytes of
 * the file and its WAL: ScanBytes tries RecordAt at successive offsets, and RecordAt accepts bytes
 * only if they parse as a three-column record with a plausible key and a known kind. Rows from
 * SQLite take precedence; the scan only adds keys it did not deliver.
 */
#include "engine/store/StoreSalvage.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sqlite3.h>

namespace engine {
namespace {

// SQLite's variable-length integer at `at`, advancing `at`; nothing past the end.
std::optional<std::uint64_t> Varint(std::string_view bytes, std::size_t& at) {
    std::uint64_t value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= bytes.size()) {
            return std::nullopt;
        }
        auto byte = static_cast<std::uint8_t>(bytes[at++]);
        // The ninth byte gives all eight of its bits: eight times seven plus eight makes 64.
        if (i == 8) {
            return (value << 8) | byte;
        }
        // Each earlier byte adds seven bits, highest first, and its top bit says whether more
        // follow: 0x81 0x23 gives 1 * 128 + 35 = 163.
        value = (value << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    return value;
}

// The size in the record body of a value of serial type `type` (the SQLite file format).
std::optional<std::size_t> BodySize(std::uint64_t type) {
    // Indexed by serial type. Types 5 and 6 are integers of 6 and 8 bytes, 7 is an 8-byte float,
    // and 8 and 9 mean the constants 0 and 1, which take no body bytes.
    static constexpr std::size_t FIXED[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10) {
        return FIXED[type];
    }
    if (type < 12) {
        return std::nullopt; // reserved
    }
    // Even types are blobs and odd ones text; the division drops the odd bit, so 27 is 7 bytes of
    // text and 28 is 8 bytes of blob.
    return static_cast<std::size_t>((type - 12) / 2);
}

bool IsText(std::uint64_t type) {
    return type >= 13 && type % 2 == 1;
}

// Filters out chance matches in the scan. Bytes from 0x80 up pass, so UTF-8 keys are accepted.
bool PlausibleKey(std::string_view key) {
    if (key.empty() || key.size() > 200) {
        return false;
    }
    for (char c : key) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

// Starts from all ones when the top bit is set, which extends the sign of short integers: the
// single byte 0xFE becomes -2. The input must not be empty, and types 1 to 7 have at least one
// byte.
std::int64_t BigEndian(std::string_view bytes) {
    std::uint64_t value = static_cast<std::uint8_t>(bytes[0]) & 0x80 ? ~0ull : 0;
    for (char c : bytes) {
        value = (value << 8) | static_cast<std::uint8_t>(c);
    }
    return static_cast<std::int64_t>(value);
}

// Decodes the value of serial type `type` from `body`.
void DecodeValue(std::uint64_t type, std::string_view body, StoredRow& row) {
    if (type == 0) {
        row.type = StoredRow::Type::Null;
    } else if (type <= 6) {
        row.type = StoredRow::Type::Integer;
        row.integer = BigEndian(body);
    } else if (type == 7) {
        row.type = StoredRow::Type::Float;
        // The eight bytes are the bit pattern of a double, so they are assembled as an integer and
        // copied, not converted.
        std::uint64_t bits = static_cast<std::uint64_t>(BigEndian(body));
        std::memcpy(&row.real, &bits, sizeof row.real);
    } else if (type <= 9) {
        row.type = StoredRow::Type::Integer;
        row.integer = static_cast<std::int64_t>(type - 8);
    } else {
        row.type = IsText(type) ? StoredRow::Type::Text : StoredRow::Type::Blob;
        row.bytes = std::string(body);
    }
}

// A prefs record starting at `at`, or nothing.
std::optional<StoredRow> RecordAt(std::string_view bytes, std::size_t at) {
    std::size_t p = at;
    auto headerSize = Varint(bytes, p);
    // Four bytes is the smallest header: its own size plus three one-byte types. The upper limit
    // still leaves room for three nine-byte types.
    if (!headerSize || *headerSize < 4 || *headerSize > 30) {
        return std::nullopt;
    }
    std::uint64_t types[3];
    for (auto& type : types) {
        auto t = Varint(bytes, p);
        if (!t) {
            return std::nullopt;
        }
        type = *t;
    }
    // The three types must end exactly where the header does. For example 04 17 13 01 (hex) is a
    // 4-byte header announcing 5 bytes of key, 3 of kind and 1 of value, which fits "level", "int"
    // and a one-byte integer.
    if (p != at + *headerSize || !IsText(types[0]) || !IsText(types[1])) {
        return std::nullopt;
    }
    // Only the value size can be missing, since IsText has already ruled out the reserved types
    // for key and kind.
    auto keySize = BodySize(types[0]), kindSize = BodySize(types[1]),
         valueSize = BodySize(types[2]);
    if (!valueSize || p + *keySize + *kindSize + *valueSize > bytes.size()) {
        return std::nullopt;
    }
    StoredRow row;
    row.key = std::string(bytes.substr(p, *keySize));
    row.kind = std::string(bytes.substr(p + *keySize, *kindSize));
    if (!PlausibleKey(row.key) ||
        (row.kind != "int" && row.kind != "float" && row.kind != "string")) {
        return std::nullopt;
    }
    DecodeValue(types[2], bytes.substr(p + *keySize + *kindSize, *valueSize), row);
    return row;
}

// A store is a few pages; a file far larger is not worth reading whole to look for rows.
constexpr std::size_t MAX_SCANNED_BYTES = 64 << 20;

std::string FileBytes(const std::filesystem::path& file) {
    std::error_code ec;
    auto size =
        std::filesystem::is_regular_file(file, ec) ? std::filesystem::file_size(file, ec) : 0;
    std::ifstream in(file, std::ios::binary);
    std::string bytes(ec ? 0 : std::min<std::size_t>(size, MAX_SCANNED_BYTES), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// The rows SQLite gives, in key order, until it stops; `complete` says whether it read them all.
std::vector<StoredRow> ReadWithSqlite(const std::filesystem::path& file, bool& complete) {
    std::vector<StoredRow> rows;
    complete = false;
    char* uri = sqlite3_mprintf("file:%s", file.c_str());
    sqlite3* db = nullptr;
    sqlite3_open_v2(uri, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    sqlite3_free(uri);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, kind, value, typeof(value) FROM prefs", -1, &stmt,
                                nullptr);
    // A failed prepare skips the loop, a row resets rc to SQLITE_OK for the next step, and
    // SQLITE_DONE or an error ends the loop and stays in rc for the test below.
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        auto text = [stmt](int column) {
            // Taken as bytes with a length, so zero bytes inside a text survive. SQLite returns
            // null for a zero-length blob, which becomes an empty string.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
            return bytes ? std::string(bytes,
                                       static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)))
                         : std::string();
        };
        StoredRow row;
        row.key = text(0);
        row.kind = text(1);
        switch (sqlite3_column_type(stmt, 2)) {
        case SQLITE_INTEGER:
            row.type = StoredRow::Type::Integer;
            row.integer = sqlite3_column_int64(stmt, 2);
            break;
        case SQLITE_FLOAT:
            row.type = StoredRow::Type::Float;
            row.real = sqlite3_column_double(stmt, 2);
            break;
        case SQLITE_TEXT:
            row.type = StoredRow::Type::Text;
            row.bytes = text(2);
            break;
        case SQLITE_BLOB:
            row.type = StoredRow::Type::Blob;
            row.bytes = text(2);
            break;
        default:
            break;
        }
        rows.push_back(std::move(row));
    }
    complete = rc == SQLITE_DONE;
    if (!complete) {
        Log::Warning("Salvage: SQLite read " + std::to_string(rows.size()) + " rows of " +
                     file.string() + " and then stopped: " + sqlite3_errmsg(db));
    }
    // The statement goes first, since sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

} // namespace

std::vector<StoredRow> StoreSalvage::ScanBytes(std::string_view bytes) {
    std::map<std::string, StoredRow> found;
    // Moves on by one byte at a time, because damaged pages cannot be relied on to tell where
    // records begin.
    for (std::size_t at = 0; at + 8 < bytes.size(); ++at) {
        if (auto row = RecordAt(bytes, at)) {
            std::string key = row->key;
            found.insert_or_assign(std::move(key), std::move(*row));
        }
    }
    std::vector<StoredRow> rows;
    for (auto& [key, row] : found) {
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<StoredRow> StoreSalvage::Read(const std::filesystem::path& file) {
    bool complete = false;
    std::vector<StoredRow> rows = ReadWithSqlite(file, complete);
    // A full read ends here; a byte scan could also bring back deleted or older rows that still
    // lie in the pages.
    if (complete) {
        return rows;
    }
    std::set<std::string> have;
    for (const auto& row : rows) {
        have.insert(row.key);
    }
    // The WAL holds the newer copies, so its rows override the file's.
    std::map<std::string, StoredRow> scanned;
    for (const auto& source : {file, std::filesystem::path(file.string() + "-wal")}) {
        for (auto& row : ScanBytes(FileBytes(source))) {
            std::string key = row.key;
            scanned.insert_or_assign(std::move(key), std::move(row));
        }
    }
    std::size_t before = rows.size();
    for (auto& [key, row] : scanned) {
        if (!have.count(key)) {
            rows.push_back(std::move(row));
        }
    }
    Log::Info("Salvage: " + std::to_string(rows.size() - before) +
              " more rows found in the bytes of " + file.string());
    return rows;
}

} // namespace engine
