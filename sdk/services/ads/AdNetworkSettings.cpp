/*
 * Builds the tuning of the house-ad network from a named mode and lets remote integers override
 * three of its fields. A mode starts from the struct's defaults and changes only the fields set in
 * its branch. Remote values pass one range check before they are scaled into shares or seconds.
 */
#include "sdk/services/ads/AdNetworkSettings.h"

#include "engine/base/Log.h"

namespace sdk {

engine::Result<AdNetworkSettings> AdNetworkSettings::ForMode(const std::string& mode) {
    AdNetworkSettings s;
    if (mode == "default") {
        return s;
    }
    if (mode == "no-fill") {
        s.fillRate = 0;
    } else if (mode == "always-fill") {
        s.fillRate = 1;
        s.showFailureRate = 0;
        s.loadSeconds = 0.3;
        s.loadJitterSeconds = 0;
    } else if (mode == "slow") {
        // Loads take from 8 up to 12 seconds, since the jitter is added on top.
        s.loadSeconds = 8;
        s.loadJitterSeconds = 4;
    } else if (mode == "flaky") {
        s.fillRate = 0.5;
        s.showFailureRate = 0.25;
    } else if (mode == "stuck") {
        s.fillRate = 1;
        s.showFailureRate = 0;
        s.stuck = true;
    } else {
        return engine::Result<AdNetworkSettings>::Fail("unknown advert mode '" + mode +
                                                       "' (known: " + ModeNames() + ")");
    }
    return s;
}

std::string AdNetworkSettings::ModeNames() {
    return "default, no-fill, always-fill, slow, flaky, stuck";
}

namespace {

void ApplyOne(const std::function<std::optional<int>(const std::string&)>& read, const char* key,
              int low, int high, double scale, double& target) {
    std::optional<int> value = read(key);
    if (!value) {
        return;
    }
    // The range is checked in the remote unit, before scaling: 85 percent becomes 0.85, 1500 ms
    // becomes 1.5 s.
    if (*value < low || *value > high) {
        // Dividing by the scale reports the kept value in the remote unit, so 0.85 reads as 85.
        engine::Log::Warning(std::string("house ads: remote ") + key + " = " +
                             std::to_string(*value) + " is outside " + std::to_string(low) + ".." +
                             std::to_string(high) + "; keeping " + std::to_string(target / scale));
        return;
    }
    target = *value * scale;
}

} // namespace

void AdNetworkSettings::ApplyRemote(
    const std::function<std::optional<int>(const std::string&)>& read) {
    ApplyOne(read, REMOTE_FILL_PERCENT, 0, 100, 0.01, fillRate);
    ApplyOne(read, REMOTE_FAIL_PERCENT, 0, 100, 0.01, showFailureRate);
    // Only the shortest load changes; with the default jitter, 500 gives loads of 0.5 to 2.1 s.
    ApplyOne(read, REMOTE_LOAD_MS, 0, 60000, 0.001, loadSeconds);
}

} // namespace sdk
