#include "sdk/mediation/AdServices.h"

#include "engine/base/Log.h"
#include "engine/store/Prefs.h"

namespace sdk {

namespace {

// Defaults of the advert tunables while the remote configuration has stored none.
struct Default {
    const char* key;
    int value;
};
constexpr Default DEFAULTS[] = {
    {"ads_interval", 30},        {"level_show_inter", 3}, {"start_level_banner_ads", 3},
    {"resume_ads", 1},           {"show_open_ads", 1},    {"show_open_ads_first_open", 0},
    {"show_open_ads_resume", 0}, {"hien_qc", 1},
};

int DefaultOf(const std::string& key) {
    for (const Default& d : DEFAULTS) {
        if (key == d.key) {
            return d.value;
        }
    }
    return 0;
}

std::string Describe(const AnalyticsParameters& params) {
    std::string out;
    for (const auto& p : params) {
        out += (out.empty() ? "" : ", ") + p.name + "=" +
               (p.number ? std::to_string(*p.number) : p.text);
    }
    return out;
}

AdServices Defaults() {
    AdServices s;
    s.getInt = [](const std::string& key) { return engine::Prefs::GetInt(key, DefaultOf(key)); };
    s.getBool = [](const std::string& key) {
        return engine::Prefs::GetInt(key, DefaultOf(key)) == 1;
    };
    s.storedInt = [](const std::string& key) -> std::optional<int> {
        if (!engine::Prefs::Has(key)) {
            return std::nullopt;
        }
        return engine::Prefs::GetInt(key, DefaultOf(key));
    };
    s.analyticsReady = [] { return true; };
    s.onAnalyticsReady = [](std::function<void()>) { return engine::Connection(); };
    s.logEvent = [](const std::string& name, const AnalyticsParameters& params) {
        engine::Log::Info("analytics: " + name + " {" + Describe(params) + "}");
    };
    s.pushAFEvent = [](const std::string& name) { AdLog("af_sendEvent " + name); };
    s.logAdRevenue = [](const AdRevenueRecord&) {};
    s.pauseAllSound = [] {};
    s.resumeAllSound = [] {};
    return s;
}

AdServices& Slot() {
    static AdServices services = Defaults();
    return services;
}

template <class F> void Take(F& to, F& from) {
    if (from) {
        to = std::move(from);
    }
}

} // namespace

AdServices& AdServices::Current() {
    return Slot();
}

void AdServices::Install(AdServices s) {
    AdServices& c = Slot();
    Take(c.getInt, s.getInt);
    Take(c.getBool, s.getBool);
    Take(c.storedInt, s.storedInt);
    Take(c.analyticsReady, s.analyticsReady);
    Take(c.onAnalyticsReady, s.onAnalyticsReady);
    Take(c.logEvent, s.logEvent);
    Take(c.pushAFEvent, s.pushAFEvent);
    Take(c.logAdRevenue, s.logAdRevenue);
    Take(c.pauseAllSound, s.pauseAllSound);
    Take(c.resumeAllSound, s.resumeAllSound);
}

void AdServices::Reset() {
    Slot() = Defaults();
}

bool AdServices::ReadSwitch(const std::string& key, bool fallback) {
    std::optional<int> stored = Current().storedInt(key);
    if (stored && *stored != 0 && *stored != 1) {
        engine::Log::Warning("adverts: remote switch " + key + " = " + std::to_string(*stored) +
                             " is neither 0 nor 1; using " + (fallback ? "1" : "0"));
        return fallback;
    }
    return Current().getBool(key);
}

int AdServices::ReadNumber(const std::string& key, int low, int high, int fallback) {
    int value = Current().getInt(key);
    if (value < low || value > high) {
        engine::Log::Warning("adverts: remote " + key + " = " + std::to_string(value) +
                             " is outside " + std::to_string(low) + ".." + std::to_string(high) +
                             "; using " + std::to_string(fallback));
        return fallback;
    }
    return value;
}

void AdLog(const std::string& message) {
    engine::Log::Info("====> Tallora SDK: " + message);
}

} // namespace sdk
