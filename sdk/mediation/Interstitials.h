#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "sdk/mediation/InterstitialInterval.h"

#include <functional>
#include <string>

namespace sdk {

class MediationManager;
struct AdInfo;

// The interstitial unit of the mediation manager: loading with back-off, the interval between
// adverts, and the caller's callback, which runs exactly once per request.
class Interstitials : public engine::Component {
public:
    // A show that the service does not open within this many real seconds counts as failed.
    static constexpr double OPEN_TIMEOUT_SECONDS = 5;

    bool isInit = false;
    int retryAttempt = 0;
    bool IsLockTimer = false;
    InterstitialInterval interval;

    void Setup(MediationManager& owner);
    void Load();
    void ShowInterstitial(bool isResume, std::function<void(bool)> callBack);
    bool HasPendingCallback() const { return static_cast<bool>(callBack); }

    void OnReady(const AdInfo& info);
    void OnLoadFailed(const std::string& error);
    void OnOpened(const AdInfo& info);
    void OnClosed(const AdInfo& info);
    void OnShowFailed(const std::string& error, const AdInfo& info);

protected:
    void Update() override;

private:
    void Finish(bool result);
    engine::Routine LoadAfter(double seconds);
    engine::Routine OpenWatchdog(int request);

    MediationManager* manager = nullptr; // the owner on the same object
    std::function<void(bool)> callBack;
    bool waitingForOpen = false;
    int request = 0;
};

} // namespace sdk
