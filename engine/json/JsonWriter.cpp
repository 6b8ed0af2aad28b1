/*
 * Builds a JSON object by appending to one string. Every Write puts down the name first and then
 * its value, and Finish closes the brace and hands the string over, so it comes last.
 */
#include "engine/json/JsonWriter.h"

#include <charconv>

namespace engine {

void JsonWriter::Name(const char* name) {
    // Empty text means no member has been written yet, so the first one opens the object and later
    // ones add a comma.
    text += text.empty() ? "{\"" : ",\"";
    text += name;
    text += "\":";
}

void JsonWriter::Integer(std::int64_t value) {
    // The longest int64, -9223372036854775808, takes 20 characters.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

JsonWriter& JsonWriter::Write(const char* name, bool value) {
    Name(name);
    text += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::Write(const char* name, int value) {
    Name(name);
    Integer(value);
    return *this;
}

JsonWriter& JsonWriter::Write(const char* name, std::int64_t value) {
    Name(name);
    Integer(value);
    return *this;
}

JsonWriter& JsonWriter::Write(const char* name, const std::vector<int>& values) {
    Name(name);
    text += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ',';
        }
        Integer(values[i]);
    }
    text += ']';
    return *this;
}

JsonWriter& JsonWriter::Write(const char* name, const OrderedIntSet& values) {
    return Write(name, values.Values());
}

std::string JsonWriter::Finish() {
    text += text.empty() ? "{}" : "}";
    return std::move(text);
}

} // namespace engine
