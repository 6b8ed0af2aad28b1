/*
 * Writes a preference store to a versioned JSON file and reads such a file back. Export turns each
 * stored value into an entry with its key, kind and value, then writes a temporary file and
 * renames it over the target. Import first has ReadFile parse the file and run ReadEntry on its
 * entries, collecting them in memory. Only when that list is complete does it clear the store, set
 * the values by type and flush.
 */
#include "game/entry/SaveFile.h"

#include "engine/store/PrefStore.h"
#include "game/data/CatCollectionData.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <vector>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

struct Entry {
    std::string key;
    engine::PrefValue value;
};

// The kind is stored beside the value because a JSON number alone does not say whether the store
// held an int or a double. ReadEntry accepts the same three kind names, so a new one has to be
// added in both places.
Json ToJson(const std::string& key, const engine::PrefValue& value) {
    Json entry{{"key", key}};
    if (const int* i = std::get_if<int>(&value)) {
        entry["kind"] = "int";
        entry["value"] = *i;
    } else if (const double* d = std::get_if<double>(&value)) {
        entry["kind"] = "float";
        entry["value"] = *d;
    } else {
        entry["kind"] = "string";
        entry["value"] = std::get<std::string>(value);
    }
    return entry;
}

// These keys hold strings that are JSON documents themselves, so ReadEntry also checks that their
// text parses.
bool IsRecordKey(const std::string& key) {
    return key == GameData::KEY || key == GameRecord::KEY || key == CatCollectionData::KEY;
}

// One entry of the file, or why it is not a stored value.
engine::Result<Entry> ReadEntry(const Json& j, std::size_t index) {
    // Messages count from one: index 0 is reported as "value 1", with the key added once it is
    // known.
    std::string where = "value " + std::to_string(index + 1);
    if (!j.is_object() || !j.contains("key") || !j["key"].is_string() || !j.contains("kind") ||
        !j.contains("value")) {
        return engine::Result<Entry>::Fail(where + " needs a \"key\", a \"kind\" and a \"value\"");
    }
    std::string key = j["key"].get<std::string>();
    // A kind that is not a string becomes empty, matches none of the cases below and ends in the
    // final error.
    std::string kind = j["kind"].is_string() ? j["kind"].get<std::string>() : "";
    const Json& v = j["value"];
    where += " (\"" + key + "\")";
    if (key.empty()) {
        return engine::Result<Entry>::Fail(where + " has an empty key");
    }
    // The number is compared as 64 bits before it is narrowed, so 2147483648 is refused instead of
    // wrapping to a negative int. A fraction such as 3.0 is refused too, as JSON for an int has to
    // be an integer.
    if (kind == "int" && v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
        v.get<std::int64_t>() <= INT32_MAX) {
        return Entry{key, engine::PrefValue(static_cast<int>(v.get<std::int64_t>()))};
    }
    // A whole number is accepted here, so 3 is read as 3.0.
    if (kind == "float" && v.is_number()) {
        return Entry{key, engine::PrefValue(v.get<double>())};
    }
    if (kind == "string" && v.is_string()) {
        std::string text = v.get<std::string>();
        if (IsRecordKey(key) && !Json::accept(text)) {
            return engine::Result<Entry>::Fail(where + " is not a readable record");
        }
        return Entry{key, engine::PrefValue(std::move(text))};
    }
    return engine::Result<Entry>::Fail(where + " has a value that is not of its kind \"" + kind +
                                       "\"");
}

engine::Result<std::vector<Entry>> ReadFile(const std::filesystem::path& file) {
    using Fail = engine::Result<std::vector<Entry>>;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return Fail::Fail("cannot read " + file.string());
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // turns into an error result.
    Json root = Json::parse(text.str(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return Fail::Fail(file.string() + " is not a JSON object");
    }
    if (root.value("format", "") != SaveFile::FORMAT || !root.contains("version") ||
        root["version"] != SaveFile::VERSION) {
        return Fail::Fail(file.string() + " is not a catseek save of version " +
                          std::to_string(SaveFile::VERSION));
    }
    if (!root.contains("values") || !root["values"].is_array()) {
        return Fail::Fail(file.string() + " has no \"values\" list");
    }
    std::vector<Entry> entries;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < root["values"].size(); ++i) {
        auto entry = ReadEntry(root["values"][i], i);
        if (!entry) {
            return Fail::Fail(file.string() + ": " + entry.Error());
        }
        // insert reports false for a key already present; without this check the later entry would
        // silently overwrite the earlier one on import.
        if (!seen.insert(entry->key).second) {
            return Fail::Fail(file.string() + ": \"" + entry->key + "\" appears twice");
        }
        entries.push_back(std::move(entry.Value()));
    }
    return entries;
}

} // namespace

engine::Result<int> SaveFile::Export(engine::PrefStore& store, const std::filesystem::path& file) {
    Json values = Json::array();
    for (const std::string& key : store.Keys()) {
        // A key without a value is left out, so the returned count is that of the entries written.
        if (auto value = store.Get(key)) {
            values.push_back(ToJson(key, *value));
        }
    }
    Json root{{"format", FORMAT}, {"version", VERSION}, {"values", values}};
    std::filesystem::path temporary = file;
    // += appends to the name itself, so "a.json" becomes "a.json.part" in the same directory,
    // where the rename need not cross file systems.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << root.dump(1) << '\n';
        // Flushing before the test brings buffered write errors to light while the old file is
        // still in place. The enclosing block then closes the stream before the rename.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return engine::Result<int>::Fail("cannot write " + file.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return engine::Result<int>::Fail("cannot write " + file.string());
    }
    return static_cast<int>(values.size());
}

engine::Result<int> SaveFile::Import(engine::PrefStore& store, const std::filesystem::path& file) {
    auto entries = ReadFile(file);
    if (!entries) {
        return engine::Result<int>::Fail(entries.Error());
    }
    // Keys absent from the file must not survive, so the store is emptied first; by now the
    // entries have passed their checks.
    store.DeleteAll();
    for (auto& entry : entries.Value()) {
        std::visit(
            [&](auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The setter follows the type held in the variant, which ReadEntry chose from the
                // kind. Strings are moved out, but the list keeps its length, so the count
                // returned below still holds.
                if constexpr (std::is_same_v<V, int>) {
                    store.SetInt(entry.key, v);
                } else if constexpr (std::is_same_v<V, double>) {
                    store.SetFloat(entry.key, v);
                } else {
                    store.SetString(entry.key, std::move(v));
                }
            },
            entry.value);
    }
    if (!store.Flush()) {
        return engine::Result<int>::Fail("the store could not be written");
    }
    return static_cast<int>(entries->size());
}

} // namespace game
