/*
 * Looks the manager up afresh on every call and keeps no pointer, so one destroyed or replaced in
 * between is not reached; with none, the callback is answered here, unless it is empty.
 */
#include "sdk/mediation/MediationAdPort.h"

#include "sdk/mediation/MediationManager.h"

namespace sdk {

bool MediationAdPort::IsInitialize() const {
    return MediationManager::IsInitialize && MediationManager::Instance();
}

void MediationAdPort::ShowRewarded(std::function<void(bool)> done) {
    if (MediationManager* manager = MediationManager::Instance()) {
        manager->ShowRewarded(std::move(done));
    } else if (done) {
        done(false);
    }
}

void MediationAdPort::ShowInterstitials(bool isResume, std::function<void(bool)> done) {
    if (MediationManager* manager = MediationManager::Instance()) {
        manager->ShowInterstitials(isResume, std::move(done));
    } else if (done) {
        done(false);
    }
}

} // namespace sdk
