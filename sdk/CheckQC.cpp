/*
 * Holds the advert starters back until remote config and consent are settled, then runs them or
 * closes the gate. Awake subscribes to FirebaseManager's result, the first result starts the
 * consent flow, and its completion reads the stored switch and moves the state to Open or Closed.
 */
#include "sdk/CheckQC.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/store/Prefs.h"
#include "sdk/FirebaseManager.h"
#include "sdk/TL_Data.h"
#include "sdk/UMPManager.h"

namespace sdk {

CheckQC* CheckQC::Instance = nullptr;

CheckQC::~CheckQC() {
    // A later instance may have replaced this one in Awake, and its pointer must stay.
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool CheckQC::CheckUniqueKey(std::string_view name) {
    return engine::Prefs::GetInt(name, 0) == 1;
}

void CheckQC::SetUniqueKey(std::string_view name) {
    engine::Prefs::SetInt(name, 1);
}

bool CheckQC::CheckCondition() const {
    return !_isAndroidPlatform || TL_Data::GetBoolData("hien_qc");
}

void CheckQC::Awake() {
    if (!gameObject().transform().parent()) {
        engine::GameObject::DontDestroyOnLoad(gameObject());
    }
    Instance = this;
    // Seeds the switch once per installation; later starts keep the stored value, which remote
    // config may have changed.
    if (!CheckUniqueKey("remote_check_qc")) {
        engine::Prefs::SetInt("hien_qc", BoolToInt(_isEnableQC));
        SetUniqueKey("remote_check_qc");
        engine::Prefs::Flush();
    }
    remoteConnection =
        FirebaseManager::OnRemoteConfigFetched.Subscribe([this](bool ok) { OnRemoteResult(ok); });
    // This build plays the phone platform's part, so the switch is honoured.
    _isAndroidPlatform = true;
}

void CheckQC::OnDestroy() {
    remoteConnection.Disconnect();
}

void CheckQC::OnRemoteResult(bool success) {
    // The first result decides, even a failed one: a later success in the same run is not heard
    // here.
    remoteConnection.Disconnect();
    engine::Log::Info(std::string("Check QC Receive firebase result ") +
                      (success ? "True" : "False"));
    state = State::Consent;
    UMPManager* ump = UMPManager::Instance;
    if (!ump) {
        engine::Log::Error("Check QC: no consent manager; adverts stay off in this run");
        state = State::Closed;
        return;
    }
    // Consent can finish after this component is gone, so the callback checks a Ref.
    engine::Ref<CheckQC> self(this);
    ump->InitUMP(
        [self] {
            if (self) {
                self->OnConsentDone();
            }
        },
        [] { engine::Time::SetTimeScale(0); }, [] { engine::Time::SetTimeScale(1); });
}

void CheckQC::OnConsentDone() {
    // A repeated completion must not run the starters twice.
    if (state != State::Consent) {
        return;
    }
    if (!CheckCondition()) {
        state = State::Closed;
        engine::Log::Info("Check QC Done, value f");
        return;
    }
    state = State::Open;
    for (auto& start : adStarters) {
        start();
    }
    OnConfigFetched.Raise();
    engine::Log::Info("Check QC Done, value t");
}

} // namespace sdk
