#pragma once

#include "engine/core/Event.h"
#include "sdk/services/IAnalyticsService.h"
#include "sdk/services/IAttributionService.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

using AnalyticsParameters = std::vector<AnalyticsParameter>;

// What the advert managers use from the rest of the SDK layer: remote tunables (TL_Data),
// analytics (FirebaseManager), attribution (SDKManager and the attribution service) and the
// sound manager's pause of everything. The defaults are those services; tests install fakes.
struct AdServices {
    std::function<int(const std::string& key)> getInt;
    std::function<bool(const std::string& key)> getBool;
    // The raw stored integer of a key, to tell a stored value out of range from an unset one.
    std::function<std::optional<int>(const std::string& key)> storedInt;
    std::function<bool()> analyticsReady;
    // Calls the handler once the analytics service has come up.
    std::function<engine::Connection(std::function<void()>)> onAnalyticsReady;
    std::function<void(const std::string& name, const AnalyticsParameters&)> logEvent;
    std::function<void(const std::string& name)> pushAFEvent;
    std::function<void(const AdRevenueRecord&)> logAdRevenue;
    std::function<void()> pauseAllSound;
    std::function<void()> resumeAllSound;

    // The hooks in use; Install replaces every hook that is set in `services`.
    static AdServices& Current();
    static void Install(AdServices services);
    // Back to the defaults (tests).
    static void Reset();

    // A remote switch stored as 1 or 0. Any other stored number is out of range: warned about,
    // and `fallback` used.
    static bool ReadSwitch(const std::string& key, bool fallback);
    // A remote number in [low, high]; out of range: warned about, and `fallback` used.
    static int ReadNumber(const std::string& key, int low, int high, int fallback);
};

// The SDK layer's log line: "====> Tallora SDK: " + message, at the plain level.
void AdLog(const std::string& message);

} // namespace sdk
