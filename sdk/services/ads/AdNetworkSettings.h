#pragma once

#include "engine/base/Result.h"

#include <functional>
#include <optional>
#include <string>

namespace sdk {

// How our house-ad network behaves. The defaults fill most requests after a second or two and
// fail now and then, so the game's retry and no-fill paths run for real.
struct AdNetworkSettings {
    double fillRate = 0.85;         // share of loads that get an advert
    double loadSeconds = 0.8;       // shortest load, in real seconds
    double loadJitterSeconds = 1.6; // a load takes up to this much longer
    double showFailureRate = 0.03;  // share of shows that fail to open
    // A loaded full-screen advert not shown within this many seconds goes stale.
    double expireSeconds = 3600;
    double interstitialCloseSeconds = 3; // the close button appears after this
    double rewardedSeconds = 15;         // a rewarded advert must be watched this long
    bool stuck = false; // shows never open: the callers' time-outs must save the game

    // The named modes of the command line: "default", "no-fill", "always-fill", "slow", "flaky"
    // and "stuck". Unknown names are an error naming the known ones.
    static engine::Result<AdNetworkSettings> ForMode(const std::string& mode);
    static std::string ModeNames();

    // Remote keys that tune the network (percent and milliseconds, as integers).
    static constexpr const char* REMOTE_FILL_PERCENT = "house_ads_fill_percent";
    static constexpr const char* REMOTE_LOAD_MS = "house_ads_load_ms";
    static constexpr const char* REMOTE_FAIL_PERCENT = "house_ads_fail_percent";

    // Applies the remote values that are set; `read` gives a stored integer or nothing. A value
    // out of range is ignored with a warning and the current value kept.
    void ApplyRemote(const std::function<std::optional<int>(const std::string&)>& read);
};

} // namespace sdk
