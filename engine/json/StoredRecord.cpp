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

void StoredRecord::MoveAside(const std::string& key, const std::string& text,
                             const std::string& why) {
    std::string backup = key + ".corrupt";
    std::string previous;
    for (int n = 2; Prefs::Has(backup); ++n) {
        previous = backup;
        backup = key + ".corrupt." + std::to_string(n);
    }
    // A value moved aside for its type whose text then fails to parse is kept once, not twice.
    if (!previous.empty() && !Prefs::Has(key) && Prefs::GetString(previous) == text) {
        Log::Error("Stored record \"" + key + "\" cannot be read (" + why + "); kept in \"" +
                   previous + "\" and treated as missing");
        return;
    }
    Log::Error("Stored record \"" + key + "\" cannot be read (" + why + "); moved aside to \"" +
               backup + "\" and treated as missing");
    Prefs::SetString(backup, text);
    Prefs::Delete(key);
    Prefs::Flush();
}

} // namespace engine
