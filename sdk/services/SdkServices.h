#pragma once

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "sdk/services/IAnalyticsService.h"
#include "sdk/services/IAttributionService.h"
#include "sdk/services/IConsentService.h"
#include "sdk/services/IRemoteConfigService.h"
#include "sdk/services/MainThreadQueue.h"

#include <memory>
#include <string>

namespace sdk {

// The outside services the SDK layer's managers talk to, held by the engine: the app installs
// the desktop implementations (SdkStartup), tests install scripted fakes. Each frame, before
// anything else runs, it hands the services' completions to the main thread.
class SdkServices : public engine::EngineSystem {
public:
    static constexpr int ORDER = -900;
    static SdkServices& Current() { return engine::Engine::Current().System<SdkServices>(); }

    ~SdkServices() override;
    int Order() const override { return ORDER; }
    void PreUpdate() override { queue->Drain(); }

    std::shared_ptr<MainThreadQueue> queue = std::make_shared<MainThreadQueue>();
    std::unique_ptr<IRemoteConfigService> remoteConfig;
    std::unique_ptr<IAnalyticsService> analytics;
    std::unique_ptr<IAttributionService> attribution;
    std::unique_ptr<ISecondAnalytics> secondAnalytics;
    std::unique_ptr<IConsentService> consent;
    std::string attributionHost;
};

} // namespace sdk
