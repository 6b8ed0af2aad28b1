#pragma once

#include "engine/base/WorkerPool.h"
#include "sdk/services/HttpClient.h"
#include "sdk/services/IRemoteConfigService.h"
#include "sdk/services/MainThreadQueue.h"

#include <atomic>
#include <memory>

namespace sdk {

// Remote configuration from one GET of a JSON object (http, https or file URL). The request
// runs on a worker thread; results reach the main thread through the queue. An empty URL means
// offline: every fetch fails at once and nothing is requested. A reply that is not a JSON
// object, an HTTP error, a redirect loop, a timeout or a body past the limit fails the fetch
// with one warning, and the values fetched before stay active.
class HttpRemoteConfigService : public IRemoteConfigService {
public:
    HttpRemoteConfigService(std::string url, HttpLimits limits,
                            std::shared_ptr<MainThreadQueue> queue, std::function<double()> clock);
    ~HttpRemoteConfigService() override;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(std::map<std::string, nlohmann::json> defaults) override;
    void Fetch(std::function<void(FetchOutcome)> done) override;
    FetchInfo LastFetch() const override { return info; }
    void Activate(std::function<void(bool)> done) override;
    std::optional<nlohmann::json> GetValue(const std::string& key) const override;
    std::vector<std::string> ActiveKeys() const override;

private:
    struct Reply {
        bool ok = false;
        nlohmann::ordered_json values;
        std::string error;
    };
    Reply Request() const;
    void Finish(Reply reply, const std::function<void(FetchOutcome)>& done);

    std::string url;
    HttpLimits limits;
    std::shared_ptr<MainThreadQueue> queue;
    std::function<double()> clock;

    // Main thread only.
    std::map<std::string, nlohmann::json> defaults;
    nlohmann::ordered_json fetched;
    nlohmann::ordered_json active;
    bool fetchedPending = false;
    FetchInfo info;
    std::string lastWarning;

    // Worker: the request runs there; `stopping` cuts one in flight short.
    std::atomic<bool> stopping{false};
    engine::WorkerPool worker{1};
};

} // namespace sdk
