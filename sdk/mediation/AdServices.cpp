/*
 * Connects the advert managers to the rest of the SDK layer through one shared table of
 * replaceable functions. The table is built from the real services on first use, Install lays the
 * functions set in its argument over it, and Reset builds the defaults again. ReadSwitch and
 * ReadNumber go through the same table, so installed hooks govern them too, and they turn
 * out-of-range remote values into a warning and a fallback.
 */
#include "sdk/mediation/AdServices.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"
#include "kit/media/KitSound.h"
#include "sdk/FirebaseManager.h"
#include "sdk/SDKManager.h"
#include "sdk/TL_Data.h"
#include "sdk/TL_Singleton.h"
#include "sdk/TL_Utils.h"
#include "sdk/services/SdkServices.h"

namespace sdk {

namespace {

AdServices Defaults() {
    AdServices s;
    s.getInt = [](const std::string& key) { return TL_Data::GetIntData(key); };
    s.getBool = [](const std::string& key) { return TL_Data::GetBoolData(key); };
    s.storedInt = [](const std::string& key) -> std::optional<int> {
        // Has is asked first because GetInt's default of 0 would make an unset key look like a
        // stored 0.
        if (!engine::Prefs::Has(key)) {
            return std::nullopt;
        }
        return engine::Prefs::GetInt(key, 0);
    };
    s.analyticsReady = [] { return FirebaseManager::IsReady(); };
    s.onAnalyticsReady = [](std::function<void()> handler) {
        return FirebaseManager::onFirebaseInitSuccess.Subscribe(std::move(handler));
    };
    s.logEvent = [](const std::string& name, const AnalyticsParameters& params) {
        // Never creates the analytics manager: without one the event is only logged.
        if (TL_Singleton<FirebaseManager>::Exists()) {
            FirebaseManager::Instance()->LogEvent(name, params);
        } else {
            engine::Log::Info("adverts: no analytics service for " + name);
        }
    };
    s.pushAFEvent = [](const std::string& name) { SDKManager::PushAFEvent(name); };
    s.logAdRevenue = [](const AdRevenueRecord& record) {
        if (engine::Engine::TryCurrent()) {
            if (auto* attribution = SdkServices::Current().attribution.get()) {
                attribution->LogAdRevenue(record);
            }
        }
    };
    s.pauseAllSound = [] {
        // Without an engine or a sound manager there is nothing to pause, and the hook returns
        // quietly. The resume hook makes the same test.
        if (engine::Engine::TryCurrent() && kit::KitSound::Exists()) {
            kit::KitSound::PauseAll();
        }
    };
    s.resumeAllSound = [] {
        if (engine::Engine::TryCurrent() && kit::KitSound::Exists()) {
            kit::KitSound::ResumeAll();
        }
    };
    return s;
}

AdServices& Slot() {
    static AdServices services = Defaults();
    return services;
}

// An empty std::function tests false, so a hook left unset keeps the one in use. Installs
// therefore add up: one that sets getInt followed by one that sets getBool leaves both in place.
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
    // A hook added to AdServices needs its own line here; otherwise Install would silently ignore
    // it.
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
    // A stored 2 with a fallback of true logs the warning and gives true. An unset key does not
    // use the fallback: it goes on to getBool like a stored 0 or 1.
    if (stored && *stored != 0 && *stored != 1) {
        engine::Log::Warning("adverts: remote switch " + key + " = " + std::to_string(*stored) +
                             " is neither 0 nor 1; using " + (fallback ? "1" : "0"));
        return fallback;
    }
    return Current().getBool(key);
}

int AdServices::ReadNumber(const std::string& key, int low, int high, int fallback) {
    int value = Current().getInt(key);
    // Both ends are allowed: with 0..3600 and a fallback of 30, 3600 is kept while -1 and 3601
    // give 30. The fallback itself is not checked against the range.
    if (value < low || value > high) {
        engine::Log::Warning("adverts: remote " + key + " = " + std::to_string(value) +
                             " is outside " + std::to_string(low) + ".." + std::to_string(high) +
                             "; using " + std::to_string(fallback));
        return fallback;
    }
    return value;
}

void AdLog(const std::string& message) {
    TL_Utils::Log(message);
}

} // namespace sdk
