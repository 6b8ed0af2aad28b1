#pragma once

#include "engine/json/JsonReader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Reading whole records stored as JSON under one preference key.
class StoredRecord {
public:
    // The record under `key`, or null when there is none or its text is not a JSON object.
    // Such a text is logged with its key and moved aside under "<key>.corrupt" (the next free
    // "<key>.corrupt.N" when that is taken), so nothing is destroyed and the caller can go on as
    // for a missing record. A JSON object is read member by member: each member that cannot be
    // read takes its default and is named in the log, every other member is kept, the original
    // text is moved aside in the same way and the recovered record is stored in its place.
    // T provides `static void ReadJson(JsonReader&, T&)` and `std::string ToJson() const`.
    template <typename T> static std::unique_ptr<T> Load(const std::string& key) {
        auto text = Text(key);
        if (!text) {
            return nullptr;
        }
        nlohmann::ordered_json object;
        try {
            object = JsonReader::ParseObject(*text);
        } catch (const JsonFormatError& error) {
            MoveAside(key, *text, error.what());
            return nullptr;
        }
        auto record = std::make_unique<T>();
        JsonReader reader(object);
        T::ReadJson(reader, *record);
        if (!reader.Problems().empty()) {
            Recovered(key, *text, record->ToJson(), reader.Problems());
        }
        return record;
    }

private:
    // The stored text, or the text form of a value of another kind (moved aside at once).
    static std::optional<std::string> Text(const std::string& key);
    static void MoveAside(const std::string& key, const std::string& text, const std::string& why);
    static void Recovered(const std::string& key, const std::string& original,
                          const std::string& recovered, const std::vector<std::string>& problems);
    // "<key>.corrupt", or the first "<key>.corrupt.N" not yet taken.
    static std::string FreeBackupKey(const std::string& key);
};

} // namespace engine
