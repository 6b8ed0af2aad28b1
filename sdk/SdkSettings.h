#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// Where the SDK layer's services go and how they behave. Defaults come from the content's
// "SDK/ServiceSettings" asset; the command line overrides them. The default remote-config URL
// is empty: nothing is requested and the game runs on its stored and default values.
struct SdkSettings {
    static constexpr const char* PATH = "SDK/ServiceSettings";

    std::string remoteConfigUrl; // http(s):// or file:// URL of a JSON object
    std::string collectorUrl;    // base URL; events are POSTed to <url>/analytics, /attribution
    std::string attributionHost; // the attribution service's host name
    double connectTimeoutSeconds = 3;
    double fetchTimeoutSeconds = 4;      // each of the two fetches of a start
    std::optional<bool> consentRequired; // unset: the remote tunable "consent_required" decides
    bool enableQC = true;                // what "hien_qc" is seeded to on the first run
    bool consentDebug = false;
    std::vector<std::string> testDeviceIds;
    std::filesystem::path dataDir; // analytics files go to <dataDir>/analytics

    // The asset's values over the defaults; a broken or missing asset logs a warning and leaves
    // the defaults.
    static SdkSettings Load();
};

} // namespace sdk
