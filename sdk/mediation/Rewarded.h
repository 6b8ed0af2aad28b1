#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <string>

namespace sdk {

class MediationManager;
struct AdInfo;

// The rewarded unit of the mediation manager. The caller's callback runs exactly once per
// request: true when the advert was watched to the end, false when it was closed early, failed,
// never opened, or the app quit during it.
class Rewarded : public engine::Component {
public:
    static constexpr double OPEN_TIMEOUT_SECONDS = 5;
    // A close reported before the reward waits this long (real time) for a late reward.
    static constexpr double LATE_REWARD_SECONDS = 0.5;

    void Setup(MediationManager& owner);
    bool IsInit() const { return _isInit; }
    void ShowRewarded(std::function<void(bool)> callBack);
    bool HasPendingCallback() const { return static_cast<bool>(_callBack); }

    void OnOpened(const AdInfo& info);
    void OnClosed(const AdInfo& info);
    void OnAvailable(const AdInfo& info);
    void OnUnavailable();
    void OnShowFailed(const std::string& error, const AdInfo& info);
    void OnRewarded(const AdInfo& info);
    void OnClicked(const AdInfo& info);

protected:
    void OnDestroy() override;

private:
    void Finish(bool result);
    engine::Routine OpenWatchdog(int asked);
    engine::Routine WaitForLateReward(int asked);

    MediationManager* manager = nullptr;
    bool _isInit = false;
    std::function<void(bool)> _callBack;
    bool waitingForOpen = false;
    int request = 0;
    engine::Connection quitConnection;
};

} // namespace sdk
