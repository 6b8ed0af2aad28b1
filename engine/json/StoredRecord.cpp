#include "engine/json/StoredRecord.h"

#include "engine/base/Log.h"
#include "engine/store/Prefs.h"

namespace engine {

std::optional<std::string> StoredRecord::Text(const std::string& key) {
    auto value = Prefs::Get(key);
    if (!value) {
        return std::nullopt;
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

void StoredRecord::MoveAside(const std::string& key, const std::string& text,
                             const std::string& why) {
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
    std::string backup = FreeBackupKey(key);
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
