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

void StoredRecord::MoveAside(const std::string& key, const std::string& text,
                             const std::string& why) {
    std::string backup = key + ".corrupt";
    for (int n = 2; Prefs::Has(backup); ++n) {
        backup = key + ".corrupt." + std::to_string(n);
    }
    Log::Error("Stored record \"" + key + "\" cannot be read (" + why + "); moved aside to \"" +
               backup + "\" and treated as missing");
    Prefs::SetString(backup, text);
    Prefs::Delete(key);
    Prefs::Flush();
}

} // namespace engine
