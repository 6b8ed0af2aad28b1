/*
 * Wires the SDK layer together in two steps: first the services go into the shared SdkServices,
 * then the manager objects that use them are created. The analytics and attribution journals share
 * one run id, one clock and the main-thread queue. The order matters because SDKManager reads the
 * attribution service and its host name from SdkServices when it awakes.
 */
#include "sdk/SdkStartup.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "kit/gui/RegisterKitComponents.h"
#include "sdk/CheckQC.h"
#include "sdk/FirebaseManager.h"
#include "sdk/SDKManager.h"
#include "sdk/TL_Data.h"
#include "sdk/TL_RemoteConfig.h"
#include "sdk/UMPManager.h"
#include "sdk/services/HttpRemoteConfigService.h"
#include "sdk/services/JournalServices.h"
#include "sdk/services/SdkServices.h"
#include "sdk/ui/ConsentForm.h"

#include <chrono>
#include <cstdio>
#include <random>

namespace sdk {
namespace {

// Seconds since the system clock's epoch, with the fraction kept. It follows the system time, so
// it can jump when that is changed and is no measure of elapsed time.
double WallClock() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::unique_ptr<EventJournal> MakeJournal(const SdkSettings& s, const std::string& stream,
                                          const std::string& runId,
                                          const std::function<double()>& clock,
                                          const std::shared_ptr<MainThreadQueue>& queue) {
    EventJournal::Options o;
    o.folder = s.dataDir / "analytics";
    o.stream = stream;
    o.collectorUrl = s.collectorUrl;
    // Strips trailing slashes so that a path can be appended with a single one: "base//" becomes
    // "base". The test for empty comes first because back() must not be called on an empty string.
    while (!o.collectorUrl.empty() && o.collectorUrl.back() == '/') {
        o.collectorUrl.pop_back();
    }
    o.runId = runId;
    o.clock = clock;
    // Seconds become whole milliseconds, any remainder cut off: the default 3 gives 3000, and 1.5
    // gives 1500.
    o.limits.connectTimeoutMs = static_cast<long>(s.connectTimeoutSeconds * 1000);
    o.limits.totalTimeoutMs = static_cast<long>(s.fetchTimeoutSeconds * 1000);
    // The callback holds the queue weakly, so a journal does not prolong the queue's life. A
    // warning raised after the queue is gone is dropped; otherwise it is logged when the queue
    // runs the posted task.
    std::weak_ptr<MainThreadQueue> weak = queue;
    o.warn = [weak](std::string message) {
        if (auto q = weak.lock()) {
            q->Post([message] { engine::Log::Warning(message); });
        }
    };
    return std::make_unique<EventJournal>(std::move(o));
}

} // namespace

std::string SdkStartup::NewRunId() {
    std::random_device rd;
    std::uint64_t v = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    // Sixteen hex digits and the closing zero byte. The format pads with zeros on the left, so the
    // id has the same length even for a small number.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

void SdkStartup::InstallServices(const SdkSettings& s, StoredConsent::FormOpener openForm,
                                 std::function<double()> clock) {
    TL_RemoteConfig::Register();
    if (!clock) {
        clock = &WallClock;
    }
    SdkServices& services = SdkServices::Current();
    HttpLimits limits;
    limits.connectTimeoutMs = static_cast<long>(s.connectTimeoutSeconds * 1000);
    limits.totalTimeoutMs = static_cast<long>(s.fetchTimeoutSeconds * 1000);
    services.remoteConfig =
        std::make_unique<HttpRemoteConfigService>(s.remoteConfigUrl, limits, services.queue, clock);
    std::string runId = NewRunId();
    services.analytics = std::make_unique<JournalAnalytics>(
        MakeJournal(s, "analytics", runId, clock, services.queue));
    services.attribution = std::make_unique<JournalAttribution>(
        MakeJournal(s, "attribution", runId, clock, services.queue));
    services.secondAnalytics = std::make_unique<LocalSecondAnalytics>();
    services.attributionHost = s.attributionHost;
    // Copied out so that the callback below does not refer to the settings, which may be gone when
    // consent is asked for. The tunable is read when the callback runs, not now, so a value
    // fetched in the meantime counts.
    std::optional<bool> required = s.consentRequired;
    services.consent = std::make_unique<StoredConsent>(
        [required] { return required.value_or(TL_Data::GetBoolData("consent_required")); },
        std::move(openForm));
}

SdkStartup::Managers SdkStartup::CreateManagers(const SdkSettings& s) {
    Managers m;
    // Made inactive so the settings are in place before Awake runs.
    auto& gate = engine::GameObject::Create("CheckQC", nullptr, nullptr, false);
    m.checkQc = &gate.AddComponent<CheckQC>();
    m.checkQc->_isEnableQC = s.enableQC;
    auto& ump = engine::GameObject::Create("UMPManager", nullptr, nullptr, false);
    m.ump = &ump.AddComponent<UMPManager>();
    m.ump->_isDebug = s.consentDebug;
    m.ump->_testDeviceIds = s.testDeviceIds;
    // The gate is activated before the consent manager, and both before the two singletons are
    // asked for.
    gate.SetActive(true);
    ump.SetActive(true);
    m.sdkManager = SDKManager::Instance();
    m.firebase = FirebaseManager::Instance();
    return m;
}

SdkStartup::Managers SdkStartup::Start(const SdkSettings& settings,
                                       StoredConsent::FormOpener openForm) {
    // The built-in form is used only when the caller gives no opener, and the kit's components are
    // registered just for that case.
    if (!openForm) {
        kit::RegisterKitComponents();
        openForm = &ConsentForm::Open;
    }
    InstallServices(settings, std::move(openForm));
    return CreateManagers(settings);
}

} // namespace sdk
