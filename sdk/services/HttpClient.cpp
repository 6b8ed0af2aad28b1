/*
 * Runs one libcurl request per call on a fresh easy handle, with Get and Post differing only in
 * whether a body reaches Perform. While curl_easy_perform blocks, libcurl calls back into OnData
 * and OnProgress, which share a Transfer on Perform's stack. The first collects the reply and
 * enforces the size limit, the second watches the cancel flag. Perform then turns the result code
 * into an HttpResponse.
 */
#include "sdk/services/HttpClient.h"

#include "engine/device/WorldControls.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace sdk {
namespace {

struct Transfer {
    std::string body;
    std::size_t limit = 0;
    bool overLimit = false;
    const std::atomic<bool>* cancel = nullptr;
};

// Accepts a chunk whole or refuses it: with a limit of 10 and 8 bytes held, 2 more fit, while 3
// more would make 11 and end the transfer. libcurl reports a refusal as a plain write error, so
// overLimit tells Perform the real cause.
std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    std::size_t n = size * count;
    if (t->body.size() + n > t->limit) {
        t->overLimit = true;
        return 0; // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

// A non-zero return makes libcurl abort, so a cancelled request comes back as a failed one with
// libcurl's own error text.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return (t->cancel && t->cancel->load()) ? 1 : 0;
}

// Workers may make their first requests at the same moment, so call_once lets one initialise
// libcurl while the others wait.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse Perform(const std::string& url, const std::string* postBody,
                     const std::string& contentType, const HttpLimits& limits,
                     const std::atomic<bool>* cancel) {
    GlobalInit();
    HttpResponse out;
    // The device's network switch (the script driver's `network off`); local files still read.
    if (!engine::WorldControls::NetworkOnline() && url.rfind("file:", 0) != 0) {
        out.error = "the network is off";
        return out;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        out.error = "libcurl could not start a request";
        return out;
    }
    Transfer t;
    t.limit = limits.maxBodyBytes;
    t.cancel = cancel;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the list above: a server must not redirect a request to a local file.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Refuses early when the size is announced; OnData catches replies whose size is not known
    // beforehand.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    // libcurl leaves progress callbacks off by default; without this OnProgress would not run and
    // cancel would have no effect.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "catseek");
    std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, curl_slist_free_all);
    if (postBody) {
        headers.reset(curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str()));
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
        // libcurl keeps this pointer without copying, so the body must outlive the transfer. The
        // explicit size lets it contain zero bytes.
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    CURLcode code = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
    // CURLE_OK covers HTTP errors too: a 404 gives ok = true with status 404, so callers must
    // check both.
    if (code == CURLE_OK) {
        out.ok = true;
        out.body = std::move(t.body);
    } else if (t.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        out.error = "the reply is larger than " + std::to_string(limits.maxBodyBytes) + " bytes";
    } else {
        out.error = curl_easy_strerror(code);
    }
    return out;
}

} // namespace

HttpResponse HttpClient::Get(const std::string& url, const HttpLimits& limits,
                             const std::atomic<bool>* cancel) {
    return Perform(url, nullptr, {}, limits, cancel);
}

HttpResponse HttpClient::Post(const std::string& url, const std::string& body,
                              const std::string& contentType, const HttpLimits& limits,
                              const std::atomic<bool>* cancel) {
    return Perform(url, &body, contentType, limits, cancel);
}

} // namespace sdk
