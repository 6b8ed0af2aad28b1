#pragma once

#include "engine/json/OrderedIntSet.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A stored JSON record that cannot be read back: it does not parse, or a member has the wrong type
// or a number out of range.
class JsonFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the members of a stored record strictly: a member that is missing keeps the value the
// field already has (the constructor's), and a member of the wrong type throws JsonFormatError
// naming it, instead of being converted or wrapped around.
class JsonReader {
public:
    // Parses `text`, which must hold one JSON object.
    static nlohmann::ordered_json ParseObject(const std::string& text);

    explicit JsonReader(const nlohmann::ordered_json& object) : object(object) {}

    void Read(const char* name, bool& field) const;
    void Read(const char* name, int& field) const;
    void Read(const char* name, std::int64_t& field) const;
    void Read(const char* name, std::vector<int>& field) const;
    void Read(const char* name, OrderedIntSet& field) const;

private:
    const nlohmann::ordered_json* Member(const char* name) const;

    const nlohmann::ordered_json& object;
};

} // namespace engine
