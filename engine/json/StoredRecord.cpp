#include "engine/json/StoredRecord.h"

#include "engine/base/Log.h"
#include "engine/store/Prefs.h"

namespace engine {

std::optional<std::string> StoredRecord::Text(const std::string& key) {
    auto value = Prefs::Get(key);
    if (!value) {
        // A row the store cannot read (a BLOB, a number under kind 'string', a NULL, an unknown
        // kind) is still the player's record: it goes aside, and a JSON text in it is read.
        auto row = Prefs::Store().ReadRow(key);
        if (!row) {
            return std::nullopt;
        }
        std::string text = row->Text();
        MoveAside(key, text,
                  std::string("the value is a ") + row->TypeName() + " under kind '" + row->kind +
                      "'");
        auto start = text.find_first_not_of(" \t\r\n");
        if (start == std::string::npos || text[start] != '{') {
            return std::nullopt;
        }
        return text;
    }
    if (auto* text = std::get_if<std::string>(&*value)) {
        return std::move(*text);
    }
    std::string shown = std::holds_alternative<int>(*value)
                            ? std::to_string(std::get<int>(*value))
                            : std::to_string(std::get<double>(*value));
    MoveAside(key, shown, "the value is a number, not a JSON text");
    return std::nullopt;
}

std::string StoredRecord::FreeBackupKey(const std::string& key) {
    std::string backup = key + ".corrupt";
    for (int n = 2; Prefs::Has(backup); ++n) {
        backup = key + ".corrupt." + std::to_string(n);
    }
    return backup;
}

namespace {

// The newest backup of `key` that already holds `text` while `key` itself is gone: a value
// moved aside for its type whose text is then read again is kept once, not twice.
std::string BackupHolding(const std::string& key, const std::string& text) {
    std::string last;
    std::string backup = key + ".corrupt";
    for (int n = 2; Prefs::Has(backup); ++n) {
        last = backup;
        backup = key + ".corrupt." + std::to_string(n);
    }
    if (!last.empty() && !Prefs::Has(key) && Prefs::GetString(last) == text) {
        return last;
    }
    return "";
}

} // namespace

void StoredRecord::MoveAside(const std::string& key, const std::string& text,
                             const std::string& why) {
    if (std::string previous = BackupHolding(key, text); !previous.empty()) {
        Log::Error("Stored record \"" + key + "\" cannot be read (" + why + "); kept in \"" +
                   previous + "\" and treated as missing");
        return;
    }
    std::string backup = FreeBackupKey(key);
    Log::Error("Stored record \"" + key + "\" cannot be read (" + why + "); moved aside to \"" +
               backup + "\" and treated as missing");
    Prefs::SetString(backup, text);
    Prefs::Delete(key);
    Prefs::Flush();
}

void StoredRecord::Recovered(const std::string& key, const std::string& original,
                             const std::string& recovered,
                             const std::vector<std::string>& problems) {
    std::string backup = BackupHolding(key, original);
    if (backup.empty()) {
        backup = FreeBackupKey(key);
    }
    for (const std::string& problem : problems) {
        Log::Error("Stored record \"" + key + "\": " + problem + "; it takes its default");
    }
    Log::Warning("Stored record \"" + key + "\": every other member was kept; the original text " +
                 "is kept under \"" + backup + "\"");
    // Both in one flush, so the original is never lost and the record is never missing.
    Prefs::SetString(backup, original);
    Prefs::SetString(key, recovered);
    Prefs::Flush();
}

} // namespace engine
