#pragma once

#include <map>
#include <string>
#include <string_view>

namespace sdk {

// An advert revenue record for the attribution service.
struct AdRevenueRecord {
    std::string networkName;
    std::string networkType; // the mediation platform's name for the network kind
    double revenue = 0;
    std::string currency;
    std::map<std::string, std::string> extra;
};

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
