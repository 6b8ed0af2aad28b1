/*
 * Brings up the remote-config and analytics services, copies fetched values into Prefs, and passes
 * events on to analytics. Start checks the dependencies; once they are available, Initialize
 * replays queued events and begins the first fetch. Whatever that fetch reports, the path goes on
 * to a second fetch and activation, after which CopyValues checks each declared entry, stores the
 * accepted ones and raises OnRemoteConfigFetched. The ready flag divides the time in which events
 * are queued or dropped from the time in which they are sent. Service callbacks hold a Ref,
 * because they may arrive after the component has been destroyed.
 */
#include "sdk/FirebaseManager.h"

#include "engine/base/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"
#include "engine/store/Prefs.h"
#include "sdk/SDKManager.h"
#include "sdk/TL_Data.h"
#include "sdk/TL_Utils.h"
#include "sdk/services/SdkServices.h"

#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>

namespace sdk {

engine::Event<FirebaseManager> FirebaseManager::onFirebaseInitSuccess;
engine::Event<FirebaseManager, bool> FirebaseManager::OnRemoteConfigFetched;

namespace {

using Service = IRemoteConfigService;
using Type = RemoteConfigData::DATA_TYPE;

std::string DateTime(double unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

void Warn(const std::string& message) {
    TL_Utils::Log(message, engine::LogLevel::Warning);
}

// A fetched number as the integer to store, or none (with the warning said).
std::optional<int> NumberValue(const RemoteConfigData& e, const nlohmann::json& v) {
    double d = 0;
    if (v.is_number()) {
        d = v.get<double>();
    } else if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        char* end = nullptr;
        d = std::strtod(s.c_str(), &end);
        // The whole text must be a number: "12" passes, "12px" stops early and is refused. Empty
        // text needs its own test, since there the end pointer equals the start and looks fully
        // read.
        if (s.empty() || end != s.c_str() + s.size()) {
            Warn("Remote Config value of " + e.VariableName + " is not a number; kept");
            return std::nullopt;
        }
    } else {
        Warn("Remote Config value of " + e.VariableName + " is not a number; kept");
        return std::nullopt;
    }
    // The fraction is dropped before the limits are checked, so with a Max of 5 the value 5.9 is
    // stored as 5, and with a Min of 1 the value 0.9 becomes 0 and is refused.
    double t = std::trunc(d);
    // strtod also accepts "nan" and "inf", and converting a double outside the int range is
    // undefined, so both are ruled out before the cast at the end.
    bool inInt = std::isfinite(t) && t >= std::numeric_limits<int>::min() &&
                 t <= std::numeric_limits<int>::max();
    if (!inInt || (e.Min && t < *e.Min) || (e.Max && t > *e.Max)) {
        Warn("Remote Config value of " + e.VariableName + " (" + v.dump() +
             ") is out of range; kept");
        return std::nullopt;
    }
    return static_cast<int>(t);
}

std::optional<bool> BoolValue(const RemoteConfigData& e, const nlohmann::json& v) {
    if (v.is_boolean()) {
        return v.get<bool>();
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // A false answer here does not tell a written "false" from unrelated text, so "false" is
        // matched separately below, in any letter case.
        if (TL_Utils::StringToBool(s)) {
            return true;
        }
        std::string lower;
        for (char c : s) {
            // tolower is undefined for negative values, which a plain char can hold for non-ASCII
            // bytes.
            lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (lower == "false") {
            return false;
        }
    }
    // Just the integers 0 and 1 count; 2 or the floating-point 1.0 falls through to the warning.
    if (v.is_number_integer() && (v.get<long long>() == 0 || v.get<long long>() == 1)) {
        return v.get<long long>() == 1;
    }
    Warn("Remote Config value of " + e.VariableName + " is not true or false; kept");
    return std::nullopt;
}

std::optional<std::string> StringValue(const RemoteConfigData& e, const nlohmann::json& v) {
    if (!v.is_string()) {
        Warn("Remote Config value of " + e.VariableName + " is not a text; kept");
        return std::nullopt;
    }
    const std::string& s = v.get_ref<const std::string&>();
    if (s.find('\0') != std::string::npos) {
        Warn("Remote Config value of " + e.VariableName + " holds a NUL character; kept");
        return std::nullopt;
    }
    // The limit counts bytes, so text with multi-byte UTF-8 characters reaches it with fewer
    // characters.
    if (s.size() > FirebaseManager::MAX_STRING_LENGTH) {
        Warn("Remote Config value of " + e.VariableName + " is longer than " +
             std::to_string(FirebaseManager::MAX_STRING_LENGTH) + " bytes; kept");
        return std::nullopt;
    }
    return s;
}

// The label is taken by value because the coroutine outlives the call that started it. The label
// "5m" is sent as "session_5m".
engine::Routine Milestone(double seconds, std::string label) {
    co_await engine::WaitSeconds(seconds);
    SDKManager::AddTrackingEvent("session_" + label);
}

} // namespace

bool FirebaseManager::IsReady() {
    // Exists is asked first, so Instance is called only when there is one to ask.
    return Exists() && Instance()->ready;
}

const RemoteConfigData* FirebaseManager::GetRemoteConfigData(std::string_view key) const {
    return _remoteConfigData ? _remoteConfigData->Find(key) : nullptr;
}

void FirebaseManager::Awake() {
    if (!gameObject().transform().parent()) {
        engine::GameObject::DontDestroyOnLoad(gameObject());
    }
}

void FirebaseManager::Start() {
    ready = false;
    _remoteConfigData = TL_RemoteConfig::LoadShared();
    if (!_remoteConfigData) {
        TL_Utils::Log("Remote Config not set", engine::LogLevel::Warning);
    } else {
        TL_Utils::Log("Remote Config setup success");
    }
    Service* service = SdkServices::Current().remoteConfig.get();
    if (!service) {
        engine::Log::Error("FirebaseManager: no remote-config service is installed");
        return;
    }
    engine::Ref<FirebaseManager> self(this);
    service->CheckAndFixDependencies([self](Service::DependencyStatus status) {
        if (!self) {
            return;
        }
        // Without the dependencies the manager stays not ready: nothing is fetched, and plain
        // events keep collecting in the queue.
        if (status != Service::DependencyStatus::Available) {
            Warn("Could not resolve all Firebase dependencies: Unavailable");
            return;
        }
        self->app = true;
        self->Initialize();
        self->StartMilestones();
        onFirebaseInitSuccess.Raise();
    });
}

void FirebaseManager::Initialize() {
    // Set before the replay, so that a LogEvent call made during it is sent and not queued again.
    ready = true;
    std::vector<std::string> queued;
    // The swap empties the member before the loop, so the loop does not depend on a list that a
    // call inside it could change.
    queued.swap(_listTempEventFirebase);
    for (const auto& name : queued) {
        SDKManager::AddTrackingEvent(name);
    }
    auto& services = SdkServices::Current();
    // This key has its default here and not in the game's table, which is why CopyValues exempts
    // it from the warning about undeclared keys.
    services.remoteConfig->SetDefaults({{"draw_theme", 1}});
    if (services.analytics) {
        services.analytics->SetSessionTimeout(SESSION_TIMEOUT_SECONDS);
    }
    engine::Log::Info("Fetching data...");
    engine::Ref<FirebaseManager> self(this);
    services.remoteConfig->Fetch([self](Service::FetchOutcome outcome) {
        if (self) {
            self->OnFirstFetch(outcome.cancelled, outcome.failed);
        }
    });
}

void FirebaseManager::StartMilestones() {
    static const std::pair<int, const char*> MILESTONES[] = {{2, "2m"},   {5, "5m"},   {10, "10m"},
                                                             {15, "15m"}, {20, "20m"}, {30, "30m"}};
    for (const auto& [minutes, label] : MILESTONES) {
        // The routines start together and each waits its full time from now: the first 120
        // seconds, the last 1800.
        engine::StartRoutine(*this, Milestone(minutes * 60.0, label));
    }
}

void FirebaseManager::FetchRemoteData() {
    Service* service = SdkServices::Current().remoteConfig.get();
    if (!service) {
        return;
    }
    engine::Log::Info("Fetching data...");
    engine::Ref<FirebaseManager> self(this);
    service->Fetch([self](Service::FetchOutcome outcome) {
        if (self) {
            self->OnFirstFetch(outcome.cancelled, outcome.failed);
        }
    });
}

void FirebaseManager::OnFirstFetch(bool cancelled, bool failed) {
    // Listeners hear of a failure at once, but the method goes on, so a true result can follow the
    // false one from CopyValues. A cancelled fetch raises nothing here.
    if (!cancelled && failed) {
        OnRemoteConfigFetched.Raise(false);
    }
    // The branches follow the service's own record of its last fetch, not the two arguments. Each
    // of them leads to SecondFetch, on success after an activation.
    Service& service = *SdkServices::Current().remoteConfig;
    Service::FetchInfo info = service.LastFetch();
    if (info.status == Service::LastFetchStatus::Pending) {
        engine::Log::Info("Latest Fetch call still pending.");
        SecondFetch();
    } else if (info.status == Service::LastFetchStatus::Failure) {
        if (info.reason == Service::FailureReason::Throttled) {
            engine::Log::Info("Fetch throttled until " + DateTime(info.throttledUntil));
        } else if (info.reason == Service::FailureReason::Error) {
            engine::Log::Info("Fetch failed for unknown reason");
        }
        SecondFetch();
    } else if (info.status == Service::LastFetchStatus::Success) {
        engine::Ref<FirebaseManager> self(this);
        // The fetch time is copied into the callback because info is a local that may be gone when
        // it runs.
        service.Activate([self, when = info.fetchTime](bool) {
            if (!self) {
                return;
            }
            engine::Log::Info("Remote data loaded and ready (last fetch time " + DateTime(when) +
                              ").");
            self->SecondFetch();
        });
    } else {
        SecondFetch();
    }
}

void FirebaseManager::SecondFetch() {
    engine::Log::Info("==========> Get Remote Config");
    Service& service = *SdkServices::Current().remoteConfig;
    engine::Ref<FirebaseManager> self(this);
    // The outcomes of this fetch and of the activation are ignored: CopyValues works with whatever
    // values are active, which may be those of an earlier fetch.
    service.Fetch([self](Service::FetchOutcome) {
        if (!self) {
            return;
        }
        SdkServices::Current().remoteConfig->Activate([self](bool) {
            if (self) {
                self->CopyValues();
            }
        });
    });
}

void FirebaseManager::CopyValues() {
    if (!_remoteConfigData) {
        TL_Utils::Log("Remote Config not set", engine::LogLevel::Warning);
        return;
    }
    Service& service = *SdkServices::Current().remoteConfig;
    for (const auto& key : service.ActiveKeys()) {
        // This loop only warns. An undeclared key has no type or limits to check against, and the
        // copying loop below goes through declared entries alone.
        if (key != "draw_theme" && !_remoteConfigData->Find(key)) {
            Warn("Remote Config key " + key + " is not declared by the game; ignored");
        }
    }
    for (const auto& entry : _remoteConfigData->Data()) {
        // Two entries of one name: the first decides, as every lookup does.
        if (_remoteConfigData->Find(entry.VariableName) == &entry) {
            CopyOne(entry, service);
        }
    }
    // Values are stored and flushed before the event is raised, so a listener that reads Prefs at
    // once, as CheckQC does for its switch, finds the new ones.
    engine::Prefs::Flush();
    OnRemoteConfigFetched.Raise(true);
}

void FirebaseManager::CopyOne(const RemoteConfigData& e, IRemoteConfigService& service) {
    std::optional<nlohmann::json> value = service.GetValue(e.VariableName);
    if (!value) {
        return; // the service has nothing for it: the stored or default value stays
    }
    const std::string& name = e.VariableName;
    if (e.Type == Type::NUMBER) {
        // A refused value comes back empty after its warning, and the value stored earlier stays
        // in place.
        if (auto n = NumberValue(e, *value)) {
            engine::Prefs::SetInt(name, *n);
            // The logged value is read back through TL_Data, so the line shows what the game will
            // get and not what was fetched.
            engine::Log::Info("Remote Config fetch success! variable: " + name + ", value: " +
                              std::to_string(TL_Data::GetIntData(name)) + ", type Number");
        }
    } else if (e.Type == Type::BOOLEAN) {
        if (auto b = BoolValue(e, *value)) {
            // Booleans are kept as the integers 0 and 1, the same form in which CheckQC seeds its
            // switch.
            engine::Prefs::SetInt(name, TL_Utils::BoolToInt(*b));
            engine::Log::Info("Remote Config fetch success! variable: " + name + ", value: " +
                              (TL_Data::GetBoolData(name) ? "True" : "False") + ", type Boolean");
        }
    } else if (auto s = StringValue(e, *value)) {
        engine::Prefs::SetString(name, *s);
        engine::Log::Info("Remote Config fetch success! variable: " + name + ", value: " +
                          TL_Data::GetStringData(name).value_or("") + ", type String");
    }
}

void FirebaseManager::LogEvent(std::string_view name) {
    if (!ready) {
        // Only the name is kept, and Initialize replays it through SDKManager once the service is
        // up.
        _listTempEventFirebase.emplace_back(name);
        return;
    }
    if (auto* analytics = SdkServices::Current().analytics.get()) {
        analytics->LogEvent(name);
    }
    engine::Log::Info("Firebase log: " + std::string(name));
}

void FirebaseManager::LogEvent(std::string_view name,
                               const std::vector<AnalyticsParameter>& params) {
    // The queue holds names alone and could not carry the parameters, so such an event is dropped
    // with a warning and not sent later without them.
    if (!ready) {
        Warn("Analytics event " + std::string(name) +
             " with parameters before the service is "
             "up; dropped");
        return;
    }
    // Analytics is optional: with no such service installed the event still reaches the log.
    if (auto* analytics = SdkServices::Current().analytics.get()) {
        analytics->LogEvent(name, params);
    }
    engine::Log::Info("Firebase log: " + std::string(name));
}

} // namespace sdk
