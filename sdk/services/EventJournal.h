#pragma once

#include "sdk/services/HttpClient.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace sdk {

// A durable stream of events: each one is a JSON line {"id", "time", "run", "name", "params"}
// (the id is "<run>-<stream>-<n>")
// appended to <folder>/<stream>-YYYY-MM-DD.jsonl (UTC date of the event). Appending only builds
// the line and queues it; a worker thread writes the files and, when a collector URL is set,
// POSTs the lines not yet delivered to <collector>/<stream> in batches, with retry and
// back-off. The files are the queue: <folder>/<stream>.sent records how far delivery has got,
// so a restart sends what an earlier run could not, and nothing twice (a line sent but not yet
// recorded can be sent again; its id lets the collector drop it).
class EventJournal {
public:
    struct Options {
        std::filesystem::path folder;
        std::string stream;       // "analytics" or "attribution"
        std::string collectorUrl; // empty: files only
        std::string runId;
        std::function<double()> clock; // Unix seconds
        HttpLimits limits;
        std::size_t batchSize = 100;
        std::size_t memoryBound = 10000; // lines kept while the folder cannot be written
        double firstBackoffSeconds = 1;
        double maxBackoffSeconds = 60;
        double writeRetrySeconds = 5;
        // Where the worker's warnings go (the app posts them to the main thread's log).
        std::function<void(std::string)> warn;
    };
    struct Stats {
        std::uint64_t written = 0;
        std::uint64_t delivered = 0;
        std::uint64_t dropped = 0;
        std::size_t inMemory = 0;
        bool writeFailing = false;
    };

    explicit EventJournal(Options options);
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    // Main thread only; cheap. Returns the event's id.
    std::string Append(std::string_view name, nlohmann::ordered_json params);
    // Blocks until what was appended so far is written and, with a collector, delivered or
    // waiting for a retry; false after `seconds`. For tests and benchmarks.
    bool WaitIdle(double seconds);
    Stats GetStats() const;
    const Options& GetOptions() const { return options; }

    // The file an event at `unixTime` goes to.
    std::filesystem::path FileFor(double unixTime) const;

private:
    struct Cursor {
        std::string file; // file name in the folder; empty: nothing delivered yet
        std::uintmax_t offset = 0;
    };
    // An event as the game handed it over; its JSON line is built on the worker, so the game's
    // thread only queues it.
    struct Pending {
        double time; // decides the day's file, on the worker
        std::string id;
        std::string name;
        nlohmann::ordered_json params;
        std::string Line(const std::string& runId) const;
    };

    enum class Delivery { Sent, Nothing, Failed };

    void Run();
    bool ReadyLocked(std::chrono::steady_clock::time_point now) const;
    void WriteLines(std::unique_lock<std::mutex>& lock);
    void Deliver(std::unique_lock<std::mutex>& lock);
    Delivery DeliverBatch(std::string& error);
    void Warn(std::string message) const;
    Cursor LoadCursor() const;
    bool SaveCursor(const Cursor& cursor) const;
    std::vector<std::string> Files() const;

    Options options;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Pending> pending;
    std::uint64_t sequence = 0; // main thread only
    Stats stats;
    bool busy = false;
    bool unsentOnDisk = true; // look at the files once at start
    double backoff = 0;
    bool deliveryFailing = false;
    std::chrono::steady_clock::time_point retryAt{};
    std::chrono::steady_clock::time_point writeRetryAt{};
    std::thread worker;
};

} // namespace sdk
