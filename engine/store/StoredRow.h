#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One row of the prefs table exactly as SQLite holds it, whatever its kind and type: what a
// damaged store gives back and what goes into the fresh one, so that a value the store cannot
// read stays unreadable (and is moved aside by its reader) rather than being changed on the way.
struct StoredRow {
    enum class Type { Null, Integer, Float, Text, Blob };

    std::string key;
    std::string kind;
    Type type = Type::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes; // text or blob

    // The value in words for a log line or a moved-aside copy: digits, the text, or a blob's bytes.
    std::string Text() const {
        switch (type) {
        case Type::Integer:
            return std::to_string(integer);
        case Type::Float:
            return std::to_string(real);
        case Type::Text:
        case Type::Blob:
            return bytes;
        case Type::Null:
            break;
        }
        return {};
    }
    const char* TypeName() const {
        static constexpr const char* NAMES[] = {"NULL", "INTEGER", "REAL", "TEXT", "BLOB"};
        return NAMES[static_cast<int>(type)];
    }
};

} // namespace engine
