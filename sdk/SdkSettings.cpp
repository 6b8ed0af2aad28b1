/*
 * Builds the SDK settings by laying the values of a JSON asset over the defaults in the struct.
 * Load fetches the asset and passes its members one at a time to typed readers, which write to the
 * output only when the value has the right type. A bad member therefore costs only its own
 * setting, with the others still applied. The test device ids and the data folder are not read
 * here and stay for the caller to fill in.
 */
#include "sdk/SdkSettings.h"

#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "sdk/TL_Utils.h"

namespace sdk {
namespace {

void ReadString(const nlohmann::json& j, const char* name, std::string& out) {
    if (auto it = j.find(name); it != j.end()) {
        if (it->is_string()) {
            out = it->get<std::string>();
        } else {
            TL_Utils::Log(std::string("Service setting ") + name + " is not a text; ignored",
                          engine::LogLevel::Warning);
        }
    }
}

// The range excludes 0 and includes 60: 0.5 and 60 are taken, while 0, -1 and 61 leave the default
// standing.
void ReadSeconds(const nlohmann::json& j, const char* name, double& out) {
    if (auto it = j.find(name); it != j.end()) {
        if (it->is_number() && it->get<double>() > 0 && it->get<double>() <= 60) {
            out = it->get<double>();
        } else {
            TL_Utils::Log(std::string("Service setting ") + name +
                              " is not a number of seconds from 0 to 60; ignored",
                          engine::LogLevel::Warning);
        }
    }
}

void ReadBool(const nlohmann::json& j, const char* name, bool& out) {
    if (auto it = j.find(name); it != j.end()) {
        if (it->is_boolean()) {
            out = it->get<bool>();
        } else {
            TL_Utils::Log(std::string("Service setting ") + name + " is not true or false; ignored",
                          engine::LogLevel::Warning);
        }
    }
}

} // namespace

SdkSettings SdkSettings::Load() {
    SdkSettings s;
    auto text = engine::Resources::Load<engine::TextAsset>(PATH);
    if (!text) {
        TL_Utils::Log("Service settings not read (" + text.Error() + "); using the defaults",
                      engine::LogLevel::Warning);
        return s;
    }
    const nlohmann::json& j = (*text)->json;
    if (!j.is_object()) {
        TL_Utils::Log("Service settings are not a JSON object; using the defaults",
                      engine::LogLevel::Warning);
        return s;
    }
    ReadString(j, "remoteConfigUrl", s.remoteConfigUrl);
    ReadString(j, "collectorUrl", s.collectorUrl);
    ReadString(j, "attributionHost", s.attributionHost);
    ReadSeconds(j, "connectTimeoutSeconds", s.connectTimeoutSeconds);
    ReadSeconds(j, "fetchTimeoutSeconds", s.fetchTimeoutSeconds);
    ReadBool(j, "enableQC", s.enableQC);
    ReadBool(j, "consentDebug", s.consentDebug);
    // This member is optional, so ReadBool cannot fill it. Without a true or false here it stays
    // unset, which leaves the decision to the remote tunable.
    if (auto it = j.find("consentRequired"); it != j.end() && it->is_boolean()) {
        s.consentRequired = it->get<bool>();
    }
    return s;
}

} // namespace sdk
