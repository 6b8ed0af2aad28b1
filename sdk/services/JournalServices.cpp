/*
 * Turns analytics and attribution calls into journal events by building an ordered JSON object of
 * parameters and handing it to EventJournal::Append. Parameter order is kept as built. The
 * attribution side also holds state that shapes later calls: the host added to sent events, and
 * the flag that lets advert revenue through.
 */
#include "sdk/services/JournalServices.h"

#include "engine/base/Log.h"

#include <variant>

namespace sdk {

void JournalAnalytics::LogEvent(std::string_view name) {
    journal->Append(name, nlohmann::ordered_json::object());
}

void JournalAnalytics::LogEvent(std::string_view name,
                                const std::vector<AnalyticsParameter>& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    // A repeated name keeps its first position but takes the last value.
    for (const auto& param : params) {
        if (const double* number = std::get_if<double>(&param.value)) {
            p[param.name] = *number;
        } else {
            p[param.name] = std::get<std::string>(param.value);
        }
    }
    journal->Append(name, std::move(p));
}

void JournalAttribution::SetHost(std::string_view prefix, std::string_view name) {
    // Prefix "eu" and name "example" give "eu.example"; an empty prefix adds no dot.
    host = prefix.empty() ? std::string(name) : std::string(prefix) + "." + std::string(name);
}

void JournalAttribution::SendEvent(std::string_view name,
                                   const std::map<std::string, std::string>& values) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values) {
        p[k] = v;
    }
    // Set after the values, so it replaces a caller's own "host" entry.
    if (!host.empty()) {
        p["host"] = host;
    }
    journal->Append(name, std::move(p));
}

void JournalAttribution::LogAdRevenue(const AdRevenueRecord& r) {
    if (!adRevenueStarted) {
        engine::Log::Warning("Attribution: advert revenue logged before its module started; "
                             "dropped");
        return;
    }
    nlohmann::ordered_json p = {{"network", r.networkName},
                                {"network_type", r.networkType},
                                {"revenue", r.revenue},
                                {"currency", r.currency}};
    // Runs last, so an extra entry named "currency" would override the record's field.
    for (const auto& [k, v] : r.extra) {
        p[k] = v;
    }
    journal->Append("ad_revenue", std::move(p));
}

} // namespace sdk
