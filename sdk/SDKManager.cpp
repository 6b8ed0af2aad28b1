/*
 * Routes analytics events to FirebaseManager and attribution events to the service SdkServices
 * holds at the moment of the call. Awake hands that service its host name; Start later initializes
 * the second analytics service and starts advert revenue. A service that is not installed is
 * skipped, so the services have to be in place before Awake for the host to be set.
 */
#include "sdk/SDKManager.h"

#include "sdk/FirebaseManager.h"
#include "sdk/TL_Utils.h"
#include "sdk/services/SdkServices.h"

#include <exception>

namespace sdk {
void SDKManager::AddTrackingEvent(std::string_view name) {
    // Only a started analytics manager takes events: level play on its own (--level, --bot) has
    // none, and an event must not create one without its services.
    if (FirebaseManager::Exists()) {
        FirebaseManager::Instance()->LogEvent(name);
    }
}

void SDKManager::PushAFEvent(std::string_view name) {
    if (auto* attribution = SdkServices::Current().attribution.get()) {
        attribution->SendEvent(name, {});
    }
    TL_Utils::Log("af_sendEvent " + std::string(name));
}

void SDKManager::PushAFEvent(std::string_view name,
                             const std::map<std::string, std::string>& values) {
    // An exception from the service ends here as a logged error, so the caller carries on.
    try {
        if (auto* attribution = SdkServices::Current().attribution.get()) {
            attribution->SendEvent(name, values);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    }
}

void SDKManager::Awake() {
    auto& services = SdkServices::Current();
    if (services.attribution) {
        services.attribution->SetHost("", services.attributionHost);
    }
    // An object placed under a parent is left as it is, not marked to survive scene loads.
    if (!gameObject().transform().parent()) {
        engine::GameObject::DontDestroyOnLoad(gameObject());
    }
}

void SDKManager::Start() {
    auto& services = SdkServices::Current();
    if (services.secondAnalytics) {
        services.secondAnalytics->Initialize();
    }
    TL_Utils::Log("GameAnalytics Started");
    if (services.attribution) {
        services.attribution->StartAdRevenue();
    }
    TL_Utils::Log("AppsFlyerAdRevenue Started");
}

} // namespace sdk
