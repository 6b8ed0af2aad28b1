#pragma once

#include "engine/core/Event.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sdk {

// Which source served an app-open advert.
struct AppOpenResponseInfo {
    std::string adSourceId;
    std::string adSourceName;
    std::string Describe() const { return adSourceName + " (" + adSourceId + ")"; }
};

// One loaded app-open advert. Its events are set by the holder and called on the main thread.
class AppOpenAd {
public:
    virtual ~AppOpenAd() = default;

    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    // Releases the advert; it can no longer be shown and raises nothing more.
    virtual void Destroy() = 0;
    virtual AppOpenResponseInfo ResponseInfo() const = 0;

    std::function<void(std::int64_t valueMicros, const std::string& currency)> onAdPaid;
    std::function<void()> onAdImpressionRecorded;
    std::function<void()> onAdClicked;
    std::function<void()> onAdFullScreenContentOpened;
    std::function<void()> onAdFullScreenContentClosed;
    std::function<void(const std::string& error)> onAdFullScreenContentFailed;
};

enum class AppState { Foreground, Background };

inline const char* AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

// The mobile-ads service that serves app-open adverts, and its app-state notifier.
class AppOpenSdk {
public:
    using LoadDone = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::string& error)>;

    virtual ~AppOpenSdk() = default;

    virtual void Initialize(std::function<void()> done) = 0;
    // Calls `done` once, later, with an advert or with an error.
    virtual void LoadAppOpenAd(const std::string& unitId, LoadDone done) = 0;
    // The app came to the foreground or went to the background.
    [[nodiscard]] virtual engine::Connection
    SubscribeAppState(std::function<void(AppState)> handler) = 0;
};

} // namespace sdk
