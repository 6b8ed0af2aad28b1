#pragma once

#include "engine/json/JsonReader.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

// Reading whole records stored as JSON under one preference key.
class StoredRecord {
public:
    // The record under `key`, or null when there is none or it cannot be read. A record that
    // cannot be read is logged with its key and moved aside under "<key>.corrupt" (the next free
    // "<key>.corrupt.N" when that is taken), so nothing is destroyed and the caller can go on as
    // for a missing record. T provides `static void ReadJson(const JsonReader&, T&)`.
    template <typename T> static std::unique_ptr<T> Load(const std::string& key) {
        auto text = Text(key);
        if (!text) {
            return nullptr;
        }
        try {
            auto object = JsonReader::ParseObject(*text);
            auto record = std::make_unique<T>();
            T::ReadJson(JsonReader(object), *record);
            return record;
        } catch (const JsonFormatError& error) {
            MoveAside(key, *text, error.what());
            return nullptr;
        }
    }

private:
    // The stored text, or the text form of a value of another kind (moved aside at once).
    static std::optional<std::string> Text(const std::string& key);
    static void MoveAside(const std::string& key, const std::string& text, const std::string& why);
};

} // namespace engine
