/*
 * Fetches a JSON object in the background and keeps it apart from the values in use until Activate
 * is called. Fetch has the worker run Request, whose Reply travels through the queue to Finish on
 * the main thread. Finish stores it as fetched, and Activate copies that to active. Reads look in
 * active first, then in defaults, so a finished fetch alone changes no value.
 */
#include "sdk/services/HttpRemoteConfigService.h"

#include "sdk/TL_Utils.h"

namespace sdk {

HttpRemoteConfigService::HttpRemoteConfigService(std::string url, HttpLimits limits,
                                                 std::shared_ptr<MainThreadQueue> queue,
                                                 std::function<double()> clock)
    : url(std::move(url)), limits(limits), queue(std::move(queue)), clock(std::move(clock)) {}

HttpRemoteConfigService::~HttpRemoteConfigService() {
    // Cuts a request in flight short; the worker, declared last, is joined first.
    stopping = true;
}

void HttpRemoteConfigService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    // Nothing to install on the desktop: libcurl is linked in.
    queue->Post([done = std::move(done)] { done(DependencyStatus::Available); });
}

void HttpRemoteConfigService::SetDefaults(std::map<std::string, nlohmann::json> values) {
    defaults = std::move(values);
}

HttpRemoteConfigService::Reply HttpRemoteConfigService::Request() const {
    Reply reply;
    HttpResponse r = HttpClient::Get(url, limits, &stopping);
    if (!r.ok) {
        reply.error = r.error;
        return reply;
    }
    // Status 0 is a file URL. Other success codes, such as 204, are refused as well.
    if (r.status != 0 && r.status != 200) {
        reply.error = "HTTP status " + std::to_string(r.status);
        return reply;
    }
    // The false turns parse exceptions off: bad or empty text yields a discarded value, tested
    // next.
    auto parsed = nlohmann::ordered_json::parse(r.body, nullptr, false);
    if (parsed.is_discarded()) {
        reply.error = "the reply is not JSON";
    } else if (!parsed.is_object()) {
        reply.error = "the reply is not a JSON object";
    } else {
        reply.ok = true;
        reply.values = std::move(parsed);
    }
    return reply;
}

void HttpRemoteConfigService::Fetch(std::function<void(FetchOutcome)> done) {
    info.status = LastFetchStatus::Pending;
    if (url.empty()) {
        // Even this immediate failure goes through the queue, so done does not run inside the
        // caller's Fetch.
        Reply offline;
        offline.error = "no remote-config URL is set";
        queue->Post([this, offline, done = std::move(done)]() mutable {
            Finish(std::move(offline), done);
        });
        return;
    }
    worker.Submit([this, done = std::move(done)] {
        Reply reply = Request();
        if (stopping) {
            return;
        }
        queue->Post(
            [this, reply = std::move(reply), done]() mutable { Finish(std::move(reply), done); });
    });
}

void HttpRemoteConfigService::Finish(Reply reply, const std::function<void(FetchOutcome)>& done) {
    FetchOutcome outcome;
    if (reply.ok) {
        fetched = std::move(reply.values);
        fetchedPending = true;
        // Replaces the whole record, while the failure branch sets only status and reason, so
        // fetchTime still tells when the last success was.
        info = {LastFetchStatus::Success, FailureReason::None, clock(), 0};
        lastWarning.clear();
    } else {
        outcome.failed = true;
        info.status = LastFetchStatus::Failure;
        info.reason = FailureReason::Error;
        // A second fetch that fails the same way says nothing new.
        std::string warning = "Remote config from '" + url + "' not used: " + reply.error;
        if (warning != lastWarning && !url.empty()) {
            TL_Utils::Log(warning, engine::LogLevel::Warning);
        }
        // Success clears this text, so a failure that returns after a good fetch is logged again.
        lastWarning = warning;
    }
    done(outcome);
}

void HttpRemoteConfigService::Activate(std::function<void(bool)> done) {
    // Must be computed before active is overwritten. Since active starts as null, activating a
    // first reply of {} reports true; a second Activate with no new fetch reports false.
    bool changed = fetchedPending && fetched != active;
    if (fetchedPending) {
        active = fetched;
        fetchedPending = false;
    }
    queue->Post([done = std::move(done), changed] { done(changed); });
}

std::optional<nlohmann::json> HttpRemoteConfigService::GetValue(const std::string& key) const {
    // Before the first activation active is null, where find returns end(), so the default is
    // used. A key the server sent as null counts as found and hides its default.
    if (auto it = active.find(key); it != active.end()) {
        return nlohmann::json(*it);
    }
    if (auto it = defaults.find(key); it != defaults.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::vector<std::string> HttpRemoteConfigService::ActiveKeys() const {
    std::vector<std::string> keys;
    for (const auto& item : active.items()) {
        keys.push_back(item.key());
    }
    return keys;
}

} // namespace sdk
