/*
 * Answers reads of tunables in two steps: the key is looked up in the declaring asset, then the
 * preference store is asked for it with the declared default as fallback. The display count and
 * the mediation switch skip the asset and use fixed keys and defaults.
 */
#include "sdk/TL_Data.h"

#include "engine/store/Prefs.h"
#include "sdk/TL_Config.h"
#include "sdk/TL_RemoteConfig.h"
#include "sdk/TL_Utils.h"

#include <charconv>

namespace sdk {
namespace {

// The declared entry for `key`, or the "not found" warning and null.
const RemoteConfigData* Entry(std::string_view key, std::shared_ptr<TL_RemoteConfig>& keep) {
    // The returned entry lies inside the config's own list, so the caller's pointer has to hold
    // the config for as long as the entry is used.
    keep = TL_RemoteConfig::LoadShared();
    const RemoteConfigData* entry = keep ? keep->Find(key) : nullptr;
    if (!entry) {
        TL_Utils::Log("Fetching Remote Config Data Key " + std::string(key) + " not found!",
                      engine::LogLevel::Warning);
    }
    return entry;
}

// Reads the leading digits and gives 0 when there are none or the number does not fit an int: "12"
// gives 12, "abc" gives 0. The declared type is not checked by the readers, so this can meet the
// text of a non-number entry.
int ParseDefault(const std::string& text) {
    int n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

} // namespace

int TL_Data::GetIntData(std::string_view key) {
    std::shared_ptr<TL_RemoteConfig> keep;
    const RemoteConfigData* entry = Entry(key, keep);
    if (!entry) {
        return 0;
    }
    return engine::Prefs::GetInt(entry->VariableName, ParseDefault(entry->DefaultValue));
}

bool TL_Data::GetBoolData(std::string_view key) {
    std::shared_ptr<TL_RemoteConfig> keep;
    const RemoteConfigData* entry = Entry(key, keep);
    if (!entry) {
        return false;
    }
    // Booleans are stored as integers, so the default text is turned into one before it can serve
    // as the fallback.
    int fallback = TL_Utils::BoolToInt(TL_Utils::StringToBool(entry->DefaultValue));
    return TL_Utils::IntToBool(engine::Prefs::GetInt(entry->VariableName, fallback));
}

std::optional<std::string> TL_Data::GetStringData(std::string_view key) {
    std::shared_ptr<TL_RemoteConfig> keep;
    const RemoteConfigData* entry = Entry(key, keep);
    if (!entry) {
        return std::nullopt;
    }
    return engine::Prefs::GetString(entry->VariableName, entry->DefaultValue);
}

int TL_Data::AFInterDisplayedTime() {
    return engine::Prefs::GetInt(TL_Config::AF_INTER_DISPLAYED_TIMES, 0);
}

void TL_Data::SetAFInterDisplayedTime(int value) {
    engine::Prefs::SetInt(TL_Config::AF_INTER_DISPLAYED_TIMES, value);
}

bool TL_Data::MediationEnableAd() {
    // Only a stored 1 counts as on; any other number reads as off.
    return engine::Prefs::GetInt(TL_Config::MEDIATION_ENABLE_AD, 1) == 1;
}

void TL_Data::SetMediationEnableAd(bool value) {
    engine::Prefs::SetInt(TL_Config::MEDIATION_ENABLE_AD, TL_Utils::BoolToInt(value));
}

} // namespace sdk
