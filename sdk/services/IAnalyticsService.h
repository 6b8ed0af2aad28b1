#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sdk {

// One analytics parameter: a name with a text or a number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

// The analytics service: named events, optionally with parameters in a given order.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) = 0;
    virtual void SetSessionTimeout(double seconds) = 0;
};

} // namespace sdk
