#pragma once

#include "sdk/mediation/AdServices.h" // AnalyticsParameter, shared with the advert managers

#include <string_view>
#include <vector>

namespace sdk {

// The analytics service: named events, optionally with parameters in a given order.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) = 0;
    virtual void SetSessionTimeout(double seconds) = 0;
};

} // namespace sdk
