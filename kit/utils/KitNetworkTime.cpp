/*
 * Fetches the time over HTTP on a detached worker thread and keeps it as a base for later clock
 * readings. GetUnixTimeRequest shares one Exchange between the worker, which fills it, and a
 * routine, which polls it, has ParseReply check the answer and stores the result. GetCurrentTime
 * adds the engine seconds passed since then, or reads the device clock while nothing is stored.
 * The service address must be set before the request, since an empty one starts nothing.
 */
#include "kit/utils/KitNetworkTime.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Wait.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

namespace kit {
namespace {

// Shared by the worker and the routine without a lock. The worker writes the plain fields first
// and sets `done` last; the routine reads them only after seeing `done` true, and that atomic pair
// makes the writes visible to it.
struct Exchange {
    std::string url;
    std::atomic<bool> done{false};
    long status = 0;
    std::string body;
    std::string error; // set when no reply came
};

std::string& Url() {
    static std::string url;
    return url;
}

std::atomic<bool>& Busy() {
    static std::atomic<bool> busy{false};
    return busy;
}

// libcurl may deliver the body in several chunks, so the limit is checked against the running
// total. Returning fewer bytes than offered makes the transfer fail, which Fetch then records in
// `error`.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    std::size_t n = size * count;
    if (body->size() + n > KitNetworkTime::MAX_REPLY_BYTES) {
        return 0; // too big for a time reply: abort the transfer
    }
    body->append(data, n);
    return n;
}

// On the worker thread: one GET, only http or https, with a hard timeout.
void Fetch(Exchange& x, long timeout) {
    CURL* curl = curl_easy_init();
    if (!curl) {
        x.error = "libcurl could not start";
        return;
    }
    curl_easy_setopt(curl, CURLOPT_URL, x.url.c_str());
    // Keeps libcurl from using signals for its timeouts, which would not be safe outside the main
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeout);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeout);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &x.body);
    CURLcode code = curl_easy_perform(curl);
    // An HTTP error such as 404 still counts as a completed transfer here; ParseReply rejects it
    // later by its status.
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &x.status);
    } else {
        x.error = curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
}

std::string LocalText(std::int64_t unix) {
    engine::CivilTime t = engine::DeviceClock::Current().ToLocal(unix);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

// Both the stored moment and later readings are floored, so their difference is whole: stored at
// 10.9 and read at 12.1 gives 12 - 10 = 2.
std::int64_t EngineSeconds() {
    return static_cast<std::int64_t>(std::floor(engine::Time::time()));
}

bool Arrived(const Exchange* x) {
    return x->done.load();
}

engine::Routine AwaitReply(std::shared_ptr<Exchange> exchange) {
    std::shared_ptr<Exchange> x = exchange; // held in the frame for the whole wait
    const Exchange* waiting = x.get();
    co_await engine::WaitUntil([waiting] { return Arrived(waiting); });
    // Cleared before the reply is judged, so the early returns below also allow a new request.
    Busy() = false;
    KitNetworkTime::timeEngineCurrent = EngineSeconds();
    if (!x->error.empty()) {
        engine::Log::Warning("network time: no reply from " + x->url + " (" + x->error +
                             "); using the device clock");
        co_return;
    }
    auto unix =
        KitNetworkTime::ParseReply(x->status, x->body, engine::DeviceClock::Current().NowUnix());
    if (!unix) {
        engine::Log::Warning("network time: " + unix.Error() + "; using the device clock");
        co_return;
    }
    KitNetworkTime::dateTimeCurrent = *unix;
    engine::Log::Info("Unix Time Request: " + LocalText(*unix));
}

} // namespace

std::optional<std::int64_t> KitNetworkTime::dateTimeCurrent;

void KitNetworkTime::SetServiceUrl(std::string url) {
    Url() = std::move(url);
}

const std::string& KitNetworkTime::ServiceUrl() {
    return Url();
}

bool KitNetworkTime::Pending() {
    return Busy();
}

// Gives an empty handle when there is no address or a request is under way. The busy test and the
// set are separate steps, so calls belong on one thread.
engine::RoutineHandle KitNetworkTime::GetUnixTimeRequest() {
    if (Url().empty() || Busy()) {
        return {};
    }
    Busy() = true;
    auto x = std::make_shared<Exchange>();
    std::string base = Url();
    // PATH begins with a slash, so trailing ones are dropped first: "host//" becomes
    // "host/api/ip".
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    x->url = base + PATH;
    // The thread keeps its own share of the exchange, so it may outlive the routine.
    std::thread([x, timeout = timeoutMs] {
        Fetch(*x, timeout);
        x->done = true;
    }).detach();
    return engine::Engine::Current().System<engine::RoutineScheduler>().StartDetached(
        AwaitReply(x));
}

engine::Result<std::int64_t> KitNetworkTime::ParseReply(long status, const std::string& body,
                                                        std::int64_t deviceNow) {
    using R = engine::Result<std::int64_t>;
    if (status != 200) {
        return R::Fail("the reply has status " + std::to_string(status));
    }
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    auto json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return R::Fail("the reply is not a JSON object");
    }
    auto it = json.find("unixtime");
    if (it == json.end()) {
        return R::Fail("the reply has no \"unixtime\"");
    }
    std::int64_t unix = 0;
    if (it->is_number_integer()) {
        unix = it->get<std::int64_t>();
    } else if (it->is_string()) {
        const std::string& text = it->get_ref<const std::string&>();
        std::size_t used = 0;
        try {
            unix = std::stoll(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // stoll stops at the first character it cannot use, so "12ab" gives `used` 2 against a
        // size of 4 and is refused. Text without a number, or one too large, throws and lands here
        // with 0.
        if (used == 0 || used != text.size()) {
            return R::Fail("\"unixtime\" is not a whole number: \"" + text + "\"");
        }
    } else {
        return R::Fail("\"unixtime\" is not a whole number");
    }
    // A difference of exactly 86400 seconds still passes; 86401 does not.
    if (std::llabs(unix - deviceNow) > MAX_SKEW_SECONDS) {
        return R::Fail("\"unixtime\" " + std::to_string(unix) +
                       " is more than a day from the device clock");
    }
    return unix;
}

std::int64_t KitNetworkTime::GetCurrentTime() {
    if (!dateTimeCurrent) {
        return engine::DeviceClock::Current().NowUnix();
    }
    // With 1000 stored at engine second 10, a call at engine second 25 returns 1015.
    return *dateTimeCurrent + (EngineSeconds() - timeEngineCurrent);
}

engine::CivilTime KitNetworkTime::GetCurrentDateTime() {
    return engine::DeviceClock::Current().ToLocal(GetCurrentTime());
}

// Emptying `dateTimeCurrent` is what sends GetCurrentTime back to the device clock; the service
// address stays set.
void KitNetworkTime::Reset() {
    dateTimeCurrent.reset();
    timeEngineCurrent = 0;
}

} // namespace kit
