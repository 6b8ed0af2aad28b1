#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// Typed reads of the remote tunables: the value the last remote-config copy stored in the
// preference store, else the default declared in "RemoteConfig/RemoteConfigData". Never touches
// the network. A key the asset does not declare logs a warning and gives 0, false or none.
class TL_Data {
public:
    static int GetIntData(std::string_view key);
    static bool GetBoolData(std::string_view key);
    static std::optional<std::string> GetStringData(std::string_view key);

    // Interstitial displays over the installation ("af_inters_displayed_times").
    static int AFInterDisplayedTime();
    static void SetAFInterDisplayedTime(int value);
    // Whether mediation may show adverts ("mediation_enable_ad", default on).
    static bool MediationEnableAd();
    static void SetMediationEnableAd(bool value);
};

} // namespace sdk
