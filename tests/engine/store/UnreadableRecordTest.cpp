/*
 * Puts rows the store cannot read as strings into the prefs table and checks that loading loses
 * nothing. Each case works on its own temporary folder: the store is opened once to set up the
 * file, a raw row is inserted through plain SQLite, and the record is loaded through Prefs. The
 * outcome is then checked from the log, from outside queries and from a reopened store.
 */
#include "engine/json/StoredRecord.h"
#include "engine/store/Prefs.h"
#include "tests/engine/store/TempFolder.h"
#include "tests/support/CapturedLog.h"

#include <gtest/gtest.h>

using engine::Prefs;
using engine::PrefStore;
using engine::StoredRecord;
using storetest::TempFolder;

namespace {

struct Progress {
    int level = 1;
    static void ReadJson(engine::JsonReader& reader, Progress& out) {
        reader.Read("level", out.level);
    }
    std::string ToJson() const { return "{\"level\":" + std::to_string(level) + "}"; }
};

} // namespace

// A record stored with a SQLite type or kind the store does not read is never lost: it goes
// aside under "<key>.corrupt", and where its text is JSON the record is read from it.
TEST(UnreadableRecord, ARecordOfTheWrongTypeGoesAsideAndItsJsonIsRead) {
    // The BLOB that is not JSON passes an explicit length of 3, because its first byte is zero and
    // a plain literal would give an empty string.
    struct Case {
        const char* name;
        const char* row; // the SQL values of (kind, value)
        std::string aside;
        int level; // 0: no record
    } cases[] = {
        {"JSON as a BLOB", "'string', CAST('{\"level\":25}' AS BLOB)", "{\"level\":25}", 25},
        {"an INTEGER under 'string'", "'string', 42", "42", 0},
        {"a NULL", "'string', NULL", "", 0},
        {"an unknown kind", "'json', '{\"level\":12}'", "{\"level\":12}", 12},
        {"a BLOB that is not JSON", "'string', x'00ff10'", std::string("\x00\xff\x10", 3), 0},
        {"broken JSON as a BLOB", "'string', CAST('{\"level\":' AS BLOB)", "{\"level\":", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        auto file = dir / "prefs.db";
        std::string error;
        // This first open leaves the prefs table in the file, which the insert below needs.
        PrefStore::Open(file, error);
        storetest::Exec(
            file, (std::string("insert into prefs values('progress', ") + c.row + ")").c_str());
        Prefs::Use(PrefStore::Open(file, error));

        testsupport::CapturedLog log;
        auto record = StoredRecord::Load<Progress>("progress");
        // A record filled with defaults would have level 1, which matches no case, so falling back
        // to defaults cannot pass.
        EXPECT_EQ(record ? record->level : 0, c.level);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"progress\""));
        Prefs::Use(nullptr);
        EXPECT_EQ(storetest::Query(file, "select count(*) from prefs where key='progress'"), "0");
        EXPECT_EQ(storetest::Query(file, "select count(*) from prefs where key like 'progress.%'"),
                  "1")
            << "kept once";
        auto reopened = PrefStore::Open(file, error);
        EXPECT_EQ(reopened->GetString("progress.corrupt"), c.aside);
    }
}
