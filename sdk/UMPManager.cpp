/*
 * Runs the consent flow as a chain of callbacks: InitUMP stores the game's three functions, Init
 * requests the consent information, OnInfoUpdated pauses the game and asks for the form, and
 * OnFormDone resumes it and decides whether the game's callback runs. The flow's answers come back
 * through a Ref to this component, so one that arrives after its destruction is dropped.
 * ShowPrivacyOptions stands apart from the chain and pauses through the time scale instead of the
 * stored functions.
 */
#include "sdk/UMPManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "sdk/TL_Utils.h"
#include "sdk/services/SdkServices.h"

namespace sdk {

UMPManager* UMPManager::Instance = nullptr;

UMPManager::~UMPManager() {
    // A later Awake may have put another manager in Instance, so only the registered one clears
    // it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void UMPManager::Awake() {
    if (!gameObject().transform().parent()) {
        engine::GameObject::DontDestroyOnLoad(gameObject());
    }
    Instance = this;
}

void UMPManager::InitUMP(std::function<void()> callback, std::function<void()> pauseFunc,
                         std::function<void()> resumeFunc) {
    TL_Utils::Log("UMPManager.InitUMP");
    _callback = std::move(callback);
    _pauseFunc = std::move(pauseFunc);
    _resumeFunc = std::move(resumeFunc);
    Init();
}

void UMPManager::Init() {
    TL_Utils::Log("UMPManager.Init");
    IConsentService::RequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    if (_isDebug) {
        params.debug = true;
        params.debugGeographyEea = true;
        params.testDeviceHashedIds = _testDeviceIds;
    }
    IConsentService* consent = SdkServices::Current().consent.get();
    if (!consent) {
        // A missing service takes the path of a failed update, so the game's callback still runs
        // and start-up is not left waiting.
        OnInfoUpdated(std::string("no consent service is installed"));
        return;
    }
    engine::Ref<UMPManager> self(this);
    consent->RequestConsentInfoUpdate(params, [self](std::optional<std::string> error) {
        if (self) {
            self->OnInfoUpdated(std::move(error));
        }
    });
}

void UMPManager::OnInfoUpdated(std::optional<std::string> error) {
    if (error) {
        TL_Utils::Log("Consent information not updated: " + *error, engine::LogLevel::Warning);
        // The game has not been paused yet at this point, so the callback runs without a
        // ResumeGame.
        if (_callback) {
            _callback();
        }
        return;
    }
    PauseGame();
    engine::Ref<UMPManager> self(this);
    SdkServices::Current().consent->LoadAndShowConsentFormIfRequired(
        [self](std::optional<std::string> formError) {
            if (self) {
                self->OnFormDone(std::move(formError));
            }
        });
}

void UMPManager::OnFormDone(std::optional<std::string> error) {
    ResumeGame();
    if (error) {
        TL_Utils::Log("Consent form: " + *error, engine::LogLevel::Warning);
    }
    if ((error || CanRequestAds()) && _callback) {
        _callback();
    }
}

void UMPManager::PauseGame() {
    if (_pauseFunc) {
        _pauseFunc();
    }
}

void UMPManager::ResumeGame() {
    if (_resumeFunc) {
        _resumeFunc();
    }
}

bool UMPManager::CanRequestAds() const {
    IConsentService* consent = SdkServices::Current().consent.get();
    return consent && consent->CanRequestAds();
}

void UMPManager::ShowPrivacyOptions(std::function<void()> done) {
    IConsentService* consent = SdkServices::Current().consent.get();
    if (!consent) {
        if (done) {
            done();
        }
        return;
    }
    double previousScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    // The earlier scale is captured by value: a game at 0.5 goes back to 0.5, not to 1. It is
    // restored before `done` runs, so `done` may set a scale of its own.
    consent->ShowPrivacyOptionsForm([previousScale, done = std::move(done)](auto error) {
        engine::Time::SetTimeScale(previousScale);
        if (error) {
            TL_Utils::Log("Consent form: " + *error, engine::LogLevel::Warning);
        }
        if (done) {
            done();
        }
    });
}

} // namespace sdk
