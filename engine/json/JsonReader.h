#pragma once

#include "engine/json/OrderedIntSet.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A stored text that is not a JSON object at all.
class JsonFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the members of a stored record strictly but one by one: a member that is missing keeps
// the value the field already has (the constructor's), and a member of the wrong type or out of
// range keeps it too and is noted in Problems(), naming it, instead of being converted, wrapped
// around or spoiling the members beside it. In a list, an element that cannot be read is left
// out and the rest is kept.
class JsonReader {
public:
    // Parses `text`, which must hold one JSON object; throws JsonFormatError otherwise.
    static nlohmann::ordered_json ParseObject(const std::string& text);

    explicit JsonReader(const nlohmann::ordered_json& object) : object(object) {}

    void Read(const char* name, bool& field);
    void Read(const char* name, int& field);
    void Read(const char* name, std::int64_t& field);
    void Read(const char* name, std::vector<int>& field);
    void Read(const char* name, OrderedIntSet& field);
    // Notes a problem the record itself found with a member it has read.
    void Note(const char* name, const std::string& why);

    // One line per member that could not be read, such as `member "hint" is not an integer`.
    const std::vector<std::string>& Problems() const { return problems; }

private:
    const nlohmann::ordered_json* Member(const char* name) const;

    const nlohmann::ordered_json& object;
    std::vector<std::string> problems;
};

} // namespace engine
