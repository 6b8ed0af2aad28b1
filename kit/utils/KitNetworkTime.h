#pragma once

#include "engine/base/DeviceClock.h"
#include "engine/base/Result.h"
#include "engine/routine/RoutineHandle.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kit {

// The optional network clock: one GET at start to a world-time service, whose JSON reply's
// "unixtime" then stands for "now", advanced by the engine's scaled time since it arrived. The
// service's address is a setting, empty by default, and then nothing is requested. A reply that
// is slow, not JSON, lacks "unixtime" or is more than a day from the device clock is ignored
// with a warning and the device clock is used.
class KitNetworkTime {
public:
    static constexpr const char* PATH = "/api/ip";
    static constexpr long TIMEOUT_MS = 3000;
    // The request's limit; tests shorten it.
    static inline long timeoutMs = TIMEOUT_MS;
    static constexpr std::int64_t MAX_SKEW_SECONDS = 24 * 3600;
    static constexpr std::size_t MAX_REPLY_BYTES = 64 * 1024;

    // "https://worldtimeapi.org" or "http://127.0.0.1:8080": the request goes to this + PATH.
    static void SetServiceUrl(std::string url);
    static const std::string& ServiceUrl();

    // Starts the request on a worker thread; the reply is handled on the main thread by a
    // routine. Nothing happens without a service address. One request at a time.
    static engine::RoutineHandle GetUnixTimeRequest();
    // Whether a request is still under way.
    static bool Pending();

    // What the network said, in Unix seconds, once a good reply came.
    static std::optional<std::int64_t> dateTimeCurrent;
    // Whole seconds of engine time when the request ended.
    static inline std::int64_t timeEngineCurrent = 0;

    // The network time advanced by the engine time since, else the device clock (Unix seconds).
    static std::int64_t GetCurrentTime();
    // The same as a local calendar reading.
    static engine::CivilTime GetCurrentDateTime();

    // The unixtime of a reply, or why it is not used.
    static engine::Result<std::int64_t> ParseReply(long status, const std::string& body,
                                                   std::int64_t deviceNow);
    // Forgets the network time (tests; a new run).
    static void Reset();
};

} // namespace kit
