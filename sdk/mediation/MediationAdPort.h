#pragma once

#include "kit/sdk/KitAdPort.h"

namespace sdk {

// The kit's advert port, served by the mediation manager. Without a manager it reports that
// adverts are not started, and any request answers false at once.
class MediationAdPort : public kit::KitAdPort {
public:
    bool IsInitialize() const override;
    void ShowRewarded(std::function<void(bool)> done) override;
    void ShowInterstitials(bool isResume, std::function<void(bool)> done) override;
};

} // namespace sdk
