#pragma once

#include "sdk/services/EventJournal.h"
#include "sdk/services/IAnalyticsService.h"
#include "sdk/services/IAttributionService.h"

#include <memory>

namespace sdk {

// Analytics written to the "analytics" journal (and sent to the collector when one is set).
class JournalAnalytics : public IAnalyticsService {
public:
    explicit JournalAnalytics(std::unique_ptr<EventJournal> journal)
        : journal(std::move(journal)) {}
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params) override;
    void SetSessionTimeout(double seconds) override { sessionTimeout = seconds; }
    double SessionTimeout() const { return sessionTimeout; }
    EventJournal& Journal() { return *journal; }

private:
    std::unique_ptr<EventJournal> journal;
    double sessionTimeout = 0;
};

// Attribution events and advert revenue written to the "attribution" journal. The host set is
// carried in each event, as the service it stands for would be told where to send them.
class JournalAttribution : public IAttributionService {
public:
    explicit JournalAttribution(std::unique_ptr<EventJournal> journal)
        : journal(std::move(journal)) {}
    void SetHost(std::string_view prefix, std::string_view host) override;
    void SendEvent(std::string_view name,
                   const std::map<std::string, std::string>& values) override;
    void StartAdRevenue() override { adRevenueStarted = true; }
    void LogAdRevenue(const AdRevenueRecord& record) override;
    bool AdRevenueStarted() const { return adRevenueStarted; }
    EventJournal& Journal() { return *journal; }

private:
    std::unique_ptr<EventJournal> journal;
    std::string host;
    bool adRevenueStarted = false;
};

// The second analytics service gets no game events; it is only brought up.
class LocalSecondAnalytics : public ISecondAnalytics {
public:
    void Initialize() override { initialized = true; }
    bool Initialized() const { return initialized; }

private:
    bool initialized = false;
};

} // namespace sdk
