#pragma once

#include "sdk/TL_Singleton.h"

#include <map>
#include <string>
#include <string_view>

namespace sdk {

// The game's way to its analytics and attribution services: AddTrackingEvent for analytics
// (queued until the service is up), PushAFEvent for attribution. Starting, it brings up the
// second analytics service and the attribution advert-revenue module.
class SDKManager : public TL_Singleton<SDKManager> {
public:
    static void AddTrackingEvent(std::string_view name);
    static void PushAFEvent(std::string_view name);
    static void PushAFEvent(std::string_view name,
                            const std::map<std::string, std::string>& values);

protected:
    void Awake() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }
};

} // namespace sdk
