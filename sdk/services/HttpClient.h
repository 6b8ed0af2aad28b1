#pragma once

#include <atomic>
#include <cstddef>
#include <string>

namespace sdk {

// Limits of one request. Every request has both timeouts and a body limit, so a slow or
// hostile server costs a bounded time and memory.
struct HttpLimits {
    long connectTimeoutMs = 3000;
    long totalTimeoutMs = 4000;
    std::size_t maxBodyBytes = 1 << 20;
    long maxRedirects = 3;
};

struct HttpResponse {
    bool ok = false;   // the transfer completed (whatever the status)
    long status = 0;   // HTTP status; 0 for file://
    std::string body;  // at most maxBodyBytes
    std::string error; // why the transfer failed, for the log
};

// Blocking HTTP(S) and file:// requests through libcurl, for worker threads only (no signals).
// `cancel`, when given, aborts a running transfer as soon as it turns true.
class HttpClient {
public:
    static HttpResponse Get(const std::string& url, const HttpLimits& limits,
                            const std::atomic<bool>* cancel = nullptr);
    static HttpResponse Post(const std::string& url, const std::string& body,
                             const std::string& contentType, const HttpLimits& limits,
                             const std::atomic<bool>* cancel = nullptr);
};

} // namespace sdk
