/*
 * Joins the game to the SDK layer in two independent steps. ServiceSettings starts from the
 * shipped settings and lays the command line over them; ConnectAdvertServices installs a table of
 * small functions through which the adverts reach tunables, analytics and attribution.
 */
#include "app/ServicesStart.h"

#include "app/CommandLine.h"
#include "engine/store/Prefs.h"
#include "game/entry/Adverts.h"
#include "game/entry/GameEntry.h"
#include "sdk/CheckQC.h"
#include "sdk/FirebaseManager.h"
#include "sdk/SDKManager.h"
#include "sdk/SdkStartup.h"
#include "sdk/TL_Data.h"
#include "sdk/mediation/AdServices.h"
#include "sdk/services/SdkServices.h"

namespace game {

sdk::SdkSettings ServiceSettings(const AppOptions& options, const std::filesystem::path& dataDir) {
    sdk::SdkSettings s = sdk::SdkSettings::Load();
    s.dataDir = dataDir;
    // Tests whether the option was given, not whether it has text, so an empty URL also replaces
    // the shipped one.
    if (options.remoteConfig) {
        s.remoteConfigUrl = *options.remoteConfig;
    }
    if (options.collector) {
        s.collectorUrl = *options.collector;
    }
    // The explicit choice is tested first, so "--bot --consent ask" still asks.
    if (options.consentRequired) {
        s.consentRequired = options.consentRequired;
    } else if (options.bot || options.monkeySeconds) {
        // The bot and the monkey play the game, not the consent form: they are not asked unless
        // the command line says so. Scripts meet the form as a player does.
        s.consentRequired = false;
    }
    return s;
}

void ConnectAdvertServices() {
    // Each hook finds its service when it is called, not now, so the services need not exist yet.
    sdk::AdServices hooks;
    hooks.getInt = [](const std::string& key) { return sdk::TL_Data::GetIntData(key); };
    hooks.getBool = [](const std::string& key) { return sdk::TL_Data::GetBoolData(key); };
    hooks.analyticsReady = [] { return sdk::FirebaseManager::IsReady(); };
    hooks.onAnalyticsReady = [](std::function<void()> handler) {
        return sdk::FirebaseManager::onFirebaseInitSuccess.Subscribe(std::move(handler));
    };
    hooks.logEvent = [](const std::string& name, const sdk::AnalyticsParameters& params) {
        // Without an instance the event is dropped, not queued; the revenue hook below does the
        // same.
        if (auto* firebase = sdk::FirebaseManager::Instance()) {
            firebase->LogEvent(name, params);
        }
    };
    hooks.pushAFEvent = [](const std::string& name) { sdk::SDKManager::PushAFEvent(name); };
    hooks.logAdRevenue = [](const sdk::AdRevenueRecord& record) {
        if (auto* attribution = sdk::SdkServices::Current().attribution.get()) {
            attribution->LogAdRevenue(record);
        }
    };
    sdk::AdServices::Install(std::move(hooks));
}

} // namespace game
