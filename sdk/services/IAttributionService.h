#pragma once

#include "sdk/mediation/AdServices.h" // AdRevenueRecord, shared with the advert managers

#include <map>
#include <string>
#include <string_view>

namespace sdk {

// The attribution service and the second analytics service, as the SDK layer uses them.
class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void SetHost(std::string_view prefix, std::string_view host) = 0;
    virtual void SendEvent(std::string_view name,
                           const std::map<std::string, std::string>& values) = 0;
    virtual void StartAdRevenue() = 0;
    virtual void LogAdRevenue(const AdRevenueRecord& record) = 0;
};

class ISecondAnalytics {
public:
    virtual ~ISecondAnalytics() = default;
    virtual void Initialize() = 0;
};

} // namespace sdk
