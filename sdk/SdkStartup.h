#pragma once

#include "sdk/SdkSettings.h"
#include "sdk/services/StoredConsent.h"

#include <functional>

namespace sdk {

class CheckQC;
class FirebaseManager;
class SDKManager;
class UMPManager;

// The one entry point of the SDK layer for the game's start. Call Start once, from the entry
// scene, on the main thread:
//
//     auto sdk = sdk::SdkStartup::Start(sdk::SdkSettings::Load() /* + command line */, opener);
//     sdk.checkQc->AddAdStarter(...);  // the advert layer: app-open, then mediation
//     sdk.checkQc->OnConfigFetched.Subscribe(...);          // the gate opened
//     sdk::FirebaseManager::OnRemoteConfigFetched.Subscribe(...); // the remote result
//
// It installs the desktop services (HTTP remote config, analytics and attribution journals
// under <dataDir>/analytics, stored consent shown through `openForm`, the game's ConsentForm
// screen when none is given) and creates the managers
// on objects that survive scene loads, in start-up order: the gate (seeds "hien_qc" on the
// first run and waits for the remote result), the consent manager, the SDK facade, and the
// remote-config manager, which fetches when it starts (the next frame). The remote result is
// raised once the fetches end: at the latest after two fetch timeouts when offline, at once
// when no URL is set.
class SdkStartup {
public:
    struct Managers {
        CheckQC* checkQc = nullptr;
        UMPManager* ump = nullptr;
        SDKManager* sdkManager = nullptr;
        FirebaseManager* firebase = nullptr;
    };

    static Managers Start(const SdkSettings& settings, StoredConsent::FormOpener openForm);
    // The two halves of Start, for tests that install fakes.
    static void InstallServices(const SdkSettings& settings, StoredConsent::FormOpener openForm,
                                std::function<double()> clock = {});
    static Managers CreateManagers(const SdkSettings& settings);
    // A random id for this run, carried by every analytics event.
    static std::string NewRunId();
};

} // namespace sdk
