#pragma once

#include "engine/json/OrderedIntSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes one record as a compact JSON object, members in the order they are written, in exactly
// the form nlohmann::json's dump() gives. It appends to one string instead of building a tree,
// since records are saved on every pause. Member names are the records' own identifiers and are
// written as they are, without escaping.
class JsonWriter {
public:
    JsonWriter() { text.reserve(512); }

    JsonWriter& Write(const char* name, bool value);
    JsonWriter& Write(const char* name, int value);
    JsonWriter& Write(const char* name, std::int64_t value);
    JsonWriter& Write(const char* name, const std::vector<int>& values);
    JsonWriter& Write(const char* name, const OrderedIntSet& values);

    // The finished object.
    std::string Finish();

private:
    void Name(const char* name);
    void Integer(std::int64_t value);

    std::string text;
};

} // namespace engine
