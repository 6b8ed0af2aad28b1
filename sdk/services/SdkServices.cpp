#include "sdk/services/SdkServices.h"

namespace sdk {

SdkServices::~SdkServices() {
    // Workers stop (and journals write what they hold) before the queue they post to goes.
    consent.reset();
    secondAnalytics.reset();
    attribution.reset();
    analytics.reset();
    remoteConfig.reset();
}

} // namespace sdk
