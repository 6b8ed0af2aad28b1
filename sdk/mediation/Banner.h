#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

#include <string>

namespace sdk {

class MediationManager;
struct AdInfo;

// The banner unit: loaded hidden, shown and hidden on the game's request, reloaded with
// back-off after a failure. A click means the player leaves for the advertiser, so the next
// return to the app shows no resume advert.
class Banner : public engine::Component {
public:
    void Setup(MediationManager& owner);
    void LoadBanner();
    void ShowBanner(bool isEnable);
    bool IsShowing() const { return isShowing; }
    bool IsInit() const { return _isInit; }
    int RetryAttempt() const { return _retryAttempt; }

    void OnLoaded(const AdInfo& info);
    void OnLoadFailed(const std::string& error);
    void OnClicked(const AdInfo& info);
    void OnLeftApplication(const AdInfo& info);

protected:
    bool WantsUpdate() const override { return false; }

private:
    engine::Routine LoadAfter(double seconds);

    MediationManager* manager = nullptr;
    bool _isInit = false;
    int _retryAttempt = 0;
    bool isShowing = false;
};

} // namespace sdk
