#pragma once

#include "engine/core/Event.h"
#include "sdk/RemoteConfigData.h"
#include "sdk/TL_RemoteConfig.h"
#include "sdk/TL_Singleton.h"
#include "sdk/services/IAnalyticsService.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk {

class IRemoteConfigService;

// Brings up the remote-config and analytics service, fetches the tunables and copies every
// declared one into the preference store, then raises OnRemoteConfigFetched: false when the
// first fetch failed, true once the values are copied (so false then true when offline).
// Analytics events logged before the service is up wait in a queue and go out, in order, when
// it comes up; so do the play-time milestones "session_2m" ... "session_30m" of scaled time.
class FirebaseManager : public TL_Singleton<FirebaseManager> {
public:
    static constexpr double SESSION_TIMEOUT_SECONDS = 30 * 60;
    static constexpr std::size_t MAX_STRING_LENGTH = 4096;

    static engine::Event<FirebaseManager> onFirebaseInitSuccess;
    static engine::Event<FirebaseManager, bool> OnRemoteConfigFetched;

    // The service is up and analytics may be sent.
    static bool IsReady();

    const RemoteConfigData* GetRemoteConfigData(std::string_view key) const;
    void FetchRemoteData();
    void LogEvent(std::string_view name);
    // An event with parameters (advert revenue): sent when the service is up, else dropped with
    // a warning; the advert managers keep their own queues for these.
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& params);

    const std::vector<std::string>& PendingEvents() const { return _listTempEventFirebase; }

    bool app = false; // the service's default app was kept
    std::shared_ptr<TL_RemoteConfig> _remoteConfigData;

protected:
    void Awake() override;
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    void Initialize();
    void OnFirstFetch(bool cancelled, bool failed);
    void SecondFetch();
    void CopyValues();
    void CopyOne(const RemoteConfigData& entry, IRemoteConfigService& service);
    void StartMilestones();

    bool ready = false;
    std::vector<std::string> _listTempEventFirebase;
};

} // namespace sdk
