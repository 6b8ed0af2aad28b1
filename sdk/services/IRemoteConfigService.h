#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The remote-configuration service as the SDK layer uses it: a dependency check, in-app
// defaults, fetch, activate and value reads. Every completion is called on the main thread,
// exactly once.
class IRemoteConfigService {
public:
    enum class DependencyStatus { Available, Unavailable };
    enum class LastFetchStatus { None, Success, Failure, Pending };
    enum class FailureReason { None, Throttled, Error };

    struct FetchOutcome {
        bool cancelled = false;
        bool failed = false;
    };
    struct FetchInfo {
        LastFetchStatus status = LastFetchStatus::None;
        FailureReason reason = FailureReason::None;
        double fetchTime = 0;      // Unix seconds of the last successful fetch
        double throttledUntil = 0; // Unix seconds, for a throttled failure
    };

    virtual ~IRemoteConfigService() = default;

    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetDefaults(std::map<std::string, nlohmann::json> defaults) = 0;
    virtual void Fetch(std::function<void(FetchOutcome)> done) = 0;
    virtual FetchInfo LastFetch() const = 0;
    // Makes the last fetched values the active ones; true when they changed.
    virtual void Activate(std::function<void(bool)> done) = 0;
    // The active value of `key`, else its in-app default, else none.
    virtual std::optional<nlohmann::json> GetValue(const std::string& key) const = 0;
    // Keys of the active values, in the order the server sent them.
    virtual std::vector<std::string> ActiveKeys() const = 0;
};

} // namespace sdk
