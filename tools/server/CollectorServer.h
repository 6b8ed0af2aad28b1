#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace tools {

// A small HTTP server beside the game:
//   GET  /remote-config  the remote-configuration file, read again at each request
//   POST /analytics      JSON lines of analytics events
//   POST /attribution    JSON lines of attribution events
// Received events are appended to <outDir>/analytics.jsonl and <outDir>/attribution.jsonl;
// an event whose "id" was received before (in this run or an earlier one) is dropped. Each
// accepted event is reported through `print`.
class CollectorServer {
public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 0; // 0: any free port
        std::filesystem::path configFile;
        std::filesystem::path outDir;
        std::size_t maxBodyBytes = 8 << 20;
        std::function<void(const std::string&)> print;
    };
    struct Counts {
        std::uint64_t accepted = 0;
        std::uint64_t duplicates = 0;
        std::uint64_t rejected = 0;
        std::uint64_t configRequests = 0;
    };

    // Binds and starts serving on a thread; null with the reason in `error`.
    static std::unique_ptr<CollectorServer> Start(Options options, std::string& error);
    ~CollectorServer();

    int Port() const { return port; }
    std::string Url() const;
    void Stop();
    Counts GetCounts() const;
    // The events accepted on a stream ("analytics" or "attribution"), in arrival order.
    std::vector<nlohmann::json> Received(const std::string& stream) const;

private:
    explicit CollectorServer(Options options);
    void LoadSeen();
    void Receive(const std::string& stream, const std::string& body, std::string& reply);

    Options options;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::set<std::string> seen;
    std::vector<std::pair<std::string, nlohmann::json>> received;
    Counts counts;
};

} // namespace tools
