/*
 * Reads typed members out of a parsed JSON object. Each Read looks its member up, checks the type
 * and range, and assigns the field only on success; otherwise the reason goes through Note into
 * the problem list. The integer overloads share IntegerIn, which does the range checks.
 */
#include "engine/json/JsonReader.h"

#include <limits>
#include <optional>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The value as an integer within [low, high], or the reason it is not one.
std::optional<std::int64_t> IntegerIn(const Json& value, std::int64_t low, std::int64_t high,
                                      const char*& why) {
    // A number written as 2.0 is stored as floating point, so it is refused too.
    if (!value.is_number_integer()) {
        why = "is not an integer";
        return std::nullopt;
    }
    // Must come before the signed read: a value above the int64 maximum, such as
    // 9223372036854775808, would wrap to a negative number there and could pass the lower check.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
        why = "is out of range";
        return std::nullopt;
    }
    std::int64_t v = value.get<std::int64_t>();
    if (v < low || v > high) {
        why = "is out of range";
        return std::nullopt;
    }
    return v;
}

std::optional<int> Int32(const Json& value, const char*& why) {
    auto v =
        IntegerIn(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), why);
    return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

} // namespace

Json JsonReader::ParseObject(const std::string& text) {
    // The false argument turns off the parser's exceptions; bad text yields a discarded value,
    // which is reported as JsonFormatError below.
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded()) {
        throw JsonFormatError(text.empty() ? "the text is empty" : "the text is not valid JSON");
    }
    if (!parsed.is_object()) {
        throw JsonFormatError("the text is not a JSON object");
    }
    return parsed;
}

// The pointer refers into `object`, which the reader holds by reference, so the parsed object must
// outlive the reader.
const Json* JsonReader::Member(const char* name) const {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

void JsonReader::Note(const char* name, const std::string& why) {
    problems.push_back(std::string("member \"") + name + "\" " + why);
}

void JsonReader::Read(const char* name, bool& field) {
    if (const Json* value = Member(name)) {
        if (value->is_boolean()) {
            field = value->get<bool>();
        } else {
            Note(name, "is not true or false");
        }
    }
}

void JsonReader::Read(const char* name, int& field) {
    if (const Json* value = Member(name)) {
        const char* why = "";
        if (auto v = Int32(*value, why)) {
            field = *v;
        } else {
            Note(name, why);
        }
    }
}

void JsonReader::Read(const char* name, std::int64_t& field) {
    if (const Json* value = Member(name)) {
        const char* why = "";
        if (auto v = IntegerIn(*value, std::numeric_limits<std::int64_t>::min(),
                               std::numeric_limits<std::int64_t>::max(), why)) {
            field = *v;
        } else {
            Note(name, why);
        }
    }
}

void JsonReader::Read(const char* name, std::vector<int>& field) {
    const Json* value = Member(name);
    if (!value) {
        return;
    }
    if (!value->is_array()) {
        Note(name, "is not an array");
        return;
    }
    std::vector<int> list;
    list.reserve(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        const char* why = "";
        if (auto v = Int32((*value)[i], why)) {
            list.push_back(*v);
        } else {
            // For [3, "x", 5] the result is {3, 5}, with element 1 noted.
            Note(name, "has element " + std::to_string(i) + " that " + why + " (left out)");
        }
    }
    // Replaces the field's whole old content, even with an empty list when no element was
    // readable.
    field = std::move(list);
}

void JsonReader::Read(const char* name, OrderedIntSet& field) {
    const Json* value = Member(name);
    if (!value) {
        return;
    }
    // Checked here although the list overload checks it as well: that overload would leave `list`
    // empty, and the field would then lose its default to an empty set.
    if (!value->is_array()) {
        Note(name, "is not an array");
        return;
    }
    std::vector<int> list;
    Read(name, list);
    OrderedIntSet set;
    for (int v : list) {
        // Add ignores repeats without a note, so [4, 2, 4] becomes 4, 2.
        set.Add(v);
    }
    field = std::move(set);
}

} // namespace engine
