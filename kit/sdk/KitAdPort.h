#pragma once

#include <functional>

namespace kit {

// The advert service as the kit sees it. The kit never includes the SDK layer: the SDK layer
// implements this port and the game's start-up installs it with KitSDKUtils::SetAdPort.
class KitAdPort {
public:
    virtual ~KitAdPort() = default;

    // The mediated adverts have been started (the ad gate opened).
    virtual bool IsInitialize() const = 0;
    // Shows a rewarded advert; `done(true)` when it was watched to the end.
    virtual void ShowRewarded(std::function<void(bool)> done) = 0;
    // Asks for an interstitial; `done` tells whether one was shown.
    virtual void ShowInterstitials(bool isResume, std::function<void(bool)> done) = 0;
};

} // namespace kit
