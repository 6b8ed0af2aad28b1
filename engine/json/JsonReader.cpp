#include "engine/json/JsonReader.h"

#include <limits>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Fail(const char* name, const std::string& why) {
    throw JsonFormatError(std::string("member \"") + name + "\" " + why);
}

std::int64_t IntegerIn(const Json& value, const char* name, std::int64_t low, std::int64_t high) {
    if (!value.is_number_integer()) {
        Fail(name, "is not an integer");
    }
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
        Fail(name, "is out of range");
    }
    std::int64_t v = value.get<std::int64_t>();
    if (v < low || v > high) {
        Fail(name, "is out of range");
    }
    return v;
}

int Int32(const Json& value, const char* name) {
    return static_cast<int>(
        IntegerIn(value, name, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

Json JsonReader::ParseObject(const std::string& text) {
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        throw JsonFormatError(text.empty() ? "the text is empty" : "the text is not valid JSON");
    }
    if (!parsed.is_object()) {
        throw JsonFormatError("the text is not a JSON object");
    }
    return parsed;
}

const Json* JsonReader::Member(const char* name) const {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

void JsonReader::Read(const char* name, bool& field) const {
    if (const Json* value = Member(name)) {
        if (!value->is_boolean()) {
            Fail(name, "is not true or false");
        }
        field = value->get<bool>();
    }
}

void JsonReader::Read(const char* name, int& field) const {
    if (const Json* value = Member(name)) {
        field = Int32(*value, name);
    }
}

void JsonReader::Read(const char* name, std::int64_t& field) const {
    if (const Json* value = Member(name)) {
        field = IntegerIn(*value, name, std::numeric_limits<std::int64_t>::min(),
                          std::numeric_limits<std::int64_t>::max());
    }
}

void JsonReader::Read(const char* name, std::vector<int>& field) const {
    if (const Json* value = Member(name)) {
        if (!value->is_array()) {
            Fail(name, "is not an array");
        }
        std::vector<int> list;
        list.reserve(value->size());
        for (const Json& element : *value) {
            list.push_back(Int32(element, name));
        }
        field = std::move(list);
    }
}

void JsonReader::Read(const char* name, OrderedIntSet& field) const {
    std::vector<int> list;
    if (Member(name) == nullptr) {
        return;
    }
    Read(name, list);
    OrderedIntSet set;
    for (int v : list) {
        set.Add(v);
    }
    field = std::move(set);
}

} // namespace engine
