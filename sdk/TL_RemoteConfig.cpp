/*
 * Turns the JSON declaration of the tunables into a checked list and serves lookups from it.
 * Register ties the type name to FromAsset, which the resource loader can then use to build the
 * config that LoadShared returns. Checking happens while reading, so a config built from JSON
 * holds only entries with a name, a known type and a default text.
 */
#include "sdk/TL_RemoteConfig.h"

#include "kit/config/KitConfigTypes.h"
#include "kit/object/KitResource.h"

#include <charconv>
#include <limits>

namespace sdk {
namespace {

using Type = RemoteConfigData::DATA_TYPE;
using AssetResult = engine::Result<std::shared_ptr<kit::KitBaseConfig>>;

// Takes the type either as a number from 0 to 2, in the order of the enum, or as its exact
// upper-case name. On failure the output keeps its value.
bool ParseType(const nlohmann::json& v, Type& out) {
    if (v.is_number_integer()) {
        int n = v.get<int>();
        if (n < 0 || n > 2) {
            return false;
        }
        out = static_cast<Type>(n);
        return true;
    }
    if (!v.is_string()) {
        return false;
    }
    const std::string& s = v.get_ref<const std::string&>();
    if (s == "NUMBER") {
        out = Type::NUMBER;
    } else if (s == "BOOLEAN") {
        out = Type::BOOLEAN;
    } else if (s == "STRING") {
        out = Type::STRING;
    } else {
        return false;
    }
    return true;
}

// The whole text must be one number that fits an int: "-5" passes, while "12s", "+5", an empty
// text and "3000000000" do not. TL_Data relies on this when it parses a NUMBER default without
// checking for errors.
bool IsDecimal(const std::string& text) {
    int n = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// A bound that is missing or not an integer means no limit on that side; it does not make the
// entry invalid.
std::optional<int> Bound(const nlohmann::json& entry, const char* name) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<int>();
}

// Reads one entry, or says what is wrong with it.
std::string ReadEntry(const nlohmann::json& e, RemoteConfigData& out) {
    // The checks run in this order so that, once the name is known, later messages can include it.
    // An empty result means success; after an error the output may be half filled, and FromAsset
    // discards it.
    if (!e.is_object()) {
        return "is not an object";
    }
    auto name = e.find("VariableName");
    if (name == e.end() || !name->is_string() || name->get<std::string>().empty()) {
        return "has no VariableName";
    }
    out.VariableName = name->get<std::string>();
    auto type = e.find("Type");
    if (type == e.end() || !ParseType(*type, out.Type)) {
        return "(" + out.VariableName + ") has no Type NUMBER, BOOLEAN or STRING";
    }
    auto def = e.find("DefaultValue");
    if (def == e.end() || !def->is_string()) {
        return "(" + out.VariableName + ") has no DefaultValue text";
    }
    out.DefaultValue = def->get<std::string>();
    if (out.Type == Type::NUMBER && !IsDecimal(out.DefaultValue)) {
        return "(" + out.VariableName + ") has a DefaultValue that is not a decimal integer";
    }
    out.Min = Bound(e, "Min");
    out.Max = Bound(e, "Max");
    return {};
}

} // namespace

// The pointer is valid as long as the config lives, since no method changes the list after
// construction. FromAsset accepts repeated names, so a later duplicate stays in the list but is
// not found here.
const RemoteConfigData* TL_RemoteConfig::Find(std::string_view key) const {
    for (const auto& entry : _data) {
        if (entry.VariableName == key) {
            return &entry;
        }
    }
    return nullptr;
}

AssetResult TL_RemoteConfig::FromAsset(const nlohmann::json& j) {
    // Anything but an object gets the end iterator, so it fails in the same test as a missing
    // list.
    auto list = j.is_object() ? j.find("_data") : j.end();
    if (list == j.end() || !list->is_array()) {
        return AssetResult::Fail("\"_data\" is not a list");
    }
    std::vector<RemoteConfigData> data;
    for (std::size_t i = 0; i < list->size(); ++i) {
        RemoteConfigData entry;
        std::string why = ReadEntry((*list)[i], entry);
        if (!why.empty()) {
            // One bad entry refuses the whole asset. The message gives its position counted from
            // 0, such as "_data[3] (ads_interval) has no DefaultValue text".
            return AssetResult::Fail("_data[" + std::to_string(i) + "] " + why);
        }
        data.push_back(std::move(entry));
    }
    return std::shared_ptr<kit::KitBaseConfig>(std::make_shared<TL_RemoteConfig>(std::move(data)));
}

void TL_RemoteConfig::Register() {
    kit::KitConfigTypes::Register(TYPE_NAME, &TL_RemoteConfig::FromAsset);
}

std::shared_ptr<TL_RemoteConfig> TL_RemoteConfig::LoadShared() {
    // Registering here as well lets a tunable be read before SdkStartup has installed the
    // services.
    Register();
    try {
        return kit::KitResource::LoadInstance<TL_RemoteConfig>(PATH);
    } catch (const kit::NullReferenceError&) {
        return nullptr;
    }
}

} // namespace sdk
