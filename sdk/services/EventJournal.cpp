/*
 * Keeps events as JSON lines on disk and posts them to a collector, all from one worker thread.
 * Append puts an event in a bounded memory queue; Run moves the queue into one file per UTC day,
 * then posts unsent lines in batches, while a small cursor file records how far delivery got. The
 * queue and counters are guarded by `mutex`, which the worker releases during file and network
 * work so that Append need not wait for them. Posts are read from the files, so a failed one
 * leaves its lines in place.
 */
#include "sdk/services/EventJournal.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>

namespace sdk {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Uses the steady clock, so a change of the system time does not move a retry. The cast is
// required, as a duration in doubles does not convert to clock ticks by itself.
Clock::time_point After(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

} // namespace

EventJournal::EventJournal(Options o) : options(std::move(o)) {
    if (!options.clock) {
        // FileFor reads the clock as Unix seconds, so a replacement must use that scale.
        options.clock = [] { return static_cast<double>(std::time(nullptr)); };
    }
    // Started last: Run reads the options on its own thread, so they must be complete by now.
    worker = std::thread([this] { Run(); });
}

EventJournal::~EventJournal() {
    {
        // Set under the mutex, so the worker cannot check the flag, miss the change and then sleep
        // through the notify.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    worker.join();
}

// Append, WriteLines and Deliver call this with the mutex held, so options.warn must not call back
// into Append, GetStats or WaitIdle: the thread would block on itself.
void EventJournal::Warn(std::string message) const {
    if (options.warn) {
        options.warn(std::move(message));
    } else {
        engine::Log::Warning(message);
    }
}

fs::path EventJournal::FileFor(double unixTime) const {
    // A plain cast would round a negative time towards zero, into a later second.
    std::time_t t = static_cast<std::time_t>(std::floor(unixTime));
    std::tm utc{};
    gmtime_r(&t, &utc);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
    return options.folder / (options.stream + "-" + date + ".jsonl");
}

std::string EventJournal::Pending::Line(const std::string& runId) const {
    nlohmann::ordered_json line;
    line["id"] = id;
    line["time"] = time;
    line["run"] = runId;
    line["name"] = name;
    line["params"] = params;
    // Invalid UTF-8 is replaced instead of throwing, which on the worker thread would end the
    // program. Newlines inside strings are escaped, so one event stays one line.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string EventJournal::Append(std::string_view name, nlohmann::ordered_json params) {
    double now = options.clock();
    // Unique across the streams of a run, so one collector can keep them all.
    std::string id = options.runId + "-" + options.stream + "-" + std::to_string(++sequence);
    // Params that are not an object, null included, are stored as {}.
    Pending p{now, id, std::string(name),
              params.is_object() ? std::move(params) : nlohmann::ordered_json::object()};
    bool wasEmpty = false;
    {
        std::lock_guard lock(mutex);
        if (pending.size() >= options.memoryBound) {
            pending.pop_front();
            if (stats.dropped++ == 0) {
                Warn("Analytics: more than " + std::to_string(options.memoryBound) +
                     " events are waiting to be written to " + options.folder.string() +
                     "; the oldest are dropped");
            }
        }
        wasEmpty = pending.empty();
        pending.push_back(std::move(p));
        stats.inMemory = pending.size();
    }
    // A worker with lines in hand comes back for more by itself; only an idle one is woken.
    if (wasEmpty) {
        wake.notify_one();
    }
    return id;
}

// The caller must hold the mutex. Stopping overrides both retry times; delivery also needs a
// collector address and lines on disk.
bool EventJournal::ReadyLocked(Clock::time_point now) const {
    if (stopping) {
        return true;
    }
    if (!pending.empty() && now >= writeRetryAt) {
        return true;
    }
    return !options.collectorUrl.empty() && unsentOnDisk && now >= retryAt;
}

void EventJournal::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        Clock::time_point now = Clock::now();
        if (!ReadyLocked(now)) {
            busy = false;
            // Wakes WaitIdle before sleeping, once `busy` is down.
            idle.notify_all();
            Clock::time_point until = Clock::time_point::max();
            if (!pending.empty()) {
                until = writeRetryAt;
            }
            if (!options.collectorUrl.empty() && unsentOnDisk) {
                until = std::min(until, retryAt);
            }
            // No retry is pending, so only a notify can bring new work.
            if (until == Clock::time_point::max()) {
                wake.wait(lock);
            } else {
                wake.wait_until(lock, until);
            }
            // A wake-up may be spurious or come from a new event during a retry pause, so
            // everything is checked again.
            continue;
        }
        busy = true;
        // On stopping, waiting lines get one write attempt even if the retry time has not come;
        // nothing is posted after that.
        if (!pending.empty() && (stopping || now >= writeRetryAt)) {
            WriteLines(lock);
        }
        if (stopping) {
            busy = false;
            idle.notify_all();
            return;
        }
        // The clock is read again, as the write may have taken a while.
        if (!options.collectorUrl.empty() && unsentOnDisk && Clock::now() >= retryAt) {
            Deliver(lock);
        }
    }
}

// Enters and leaves with the lock held, but releases it for the file work. Append can fill the
// emptied queue meanwhile.
void EventJournal::WriteLines(std::unique_lock<std::mutex>& lock) {
    std::deque<Pending> batch;
    batch.swap(pending);
    lock.unlock();
    std::size_t done = 0;
    fs::path failedFile;
    std::error_code ec;
    fs::create_directories(options.folder, ec);
    // Each pass writes the neighbouring events of one day. With 3 events for one day and 2 for the
    // next, if the second file fails, done is 3 and the last 2 go back to the queue.
    while (done < batch.size()) {
        fs::path file = FileFor(batch[done].time);
        std::ofstream out(file, std::ios::app | std::ios::binary);
        std::size_t start = done;
        while (out && done < batch.size() && FileFor(batch[done].time) == file) {
            out << batch[done].Line(options.runId) << '\n';
            ++done;
        }
        out.flush();
        if (!out) {
            failedFile = file;
            done = start; // the whole run for this file is kept and written again
            break;
        }
    }
    lock.lock();
    stats.written += done;
    bool failed = done < batch.size();
    if (failed) {
        // What could not be written goes back in front of what came meanwhile.
        pending.insert(pending.begin(), batch.begin() + static_cast<long>(done), batch.end());
        // With a bound of 100, 80 lines put back before 50 new ones make 130, and the 30 oldest
        // are dropped.
        while (pending.size() > options.memoryBound) {
            pending.pop_front();
            ++stats.dropped;
        }
        writeRetryAt = After(options.writeRetrySeconds);
        // Warns once per run of failures; a successful write arms it again.
        if (!stats.writeFailing) {
            Warn("Analytics: cannot write " + failedFile.string() + "; events are kept in " +
                 "memory (up to " + std::to_string(options.memoryBound) + ") and written later");
        }
    }
    stats.writeFailing = failed;
    stats.inMemory = pending.size();
    if (done > 0) {
        unsentOnDisk = true;
    }
}

void EventJournal::Deliver(std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    std::string error;
    Delivery result = DeliverBatch(error);
    lock.lock();
    if (result == Delivery::Nothing) {
        // This same thread writes the files, so no line can slip in between the scan and this
        // reset.
        unsentOnDisk = false;
    } else if (result == Delivery::Sent) {
        backoff = 0;
        deliveryFailing = false;
    } else {
        // Doubles up to the limit: with 5 and 60 as options, the waits are 5, 10, 20, 40, 60, 60.
        // A sent batch resets it.
        backoff = backoff == 0 ? options.firstBackoffSeconds
                               : std::min(backoff * 2, options.maxBackoffSeconds);
        retryAt = After(backoff);
        if (!deliveryFailing) {
            Warn("Analytics: collector " + options.collectorUrl + " did not take the " +
                 options.stream + " events (" + error + "); they stay queued in " +
                 options.folder.string() + " and are sent later");
        }
        deliveryFailing = true;
    }
}

std::vector<std::string> EventJournal::Files() const {
    std::vector<std::string> names;
    std::error_code ec;
    std::string prefix = options.stream + "-";
    // The error-code forms do not throw, so a folder that does not exist yet gives an empty list.
    for (auto it = fs::directory_iterator(options.folder, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".jsonl")) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end()); // the dates sort as text
    return names;
}

EventJournal::Cursor EventJournal::LoadCursor() const {
    // An empty file name sorts before every real one, so without a usable cursor delivery begins
    // at the oldest file.
    Cursor c;
    std::ifstream in(options.folder / (options.stream + ".sent"));
    if (!in) {
        return c;
    }
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object() && j.value("file", nlohmann::json()).is_string() &&
        j.value("offset", nlohmann::json()).is_number_unsigned()) {
        c.file = j["file"].get<std::string>();
        c.offset = j["offset"].get<std::uintmax_t>();
    } else {
        Warn("Analytics: " + (options.folder / (options.stream + ".sent")).string() +
             " is unreadable; delivery starts again from the oldest file");
    }
    return c;
}

bool EventJournal::SaveCursor(const Cursor& c) const {
    fs::path file = options.folder / (options.stream + ".sent");
    fs::path temp = file;
    temp += ".tmp";
    {
        // Written beside the real file and then renamed over it, so an interrupted write leaves
        // the old cursor intact.
        std::ofstream out(temp, std::ios::trunc | std::ios::binary);
        out << nlohmann::json{{"file", c.file}, {"offset", c.offset}}.dump();
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    return !ec;
}

// Sends at most one batch, from one file. Run calls again while unsentOnDisk holds, until a pass
// finds nothing. Runs without the mutex.
EventJournal::Delivery EventJournal::DeliverBatch(std::string& error) {
    Cursor cursor = LoadCursor();
    for (const std::string& name : Files()) {
        // Names carry the date, so a smaller name is an older file, already passed.
        if (name < cursor.file) {
            continue;
        }
        std::uintmax_t offset = name == cursor.file ? cursor.offset : 0;
        std::ifstream in(options.folder / name, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset));
        std::string body, line;
        std::size_t count = 0;
        std::uintmax_t consumed = 0;
        while (count < options.batchSize && std::getline(in, line)) {
            if (in.eof()) {
                break; // a line still being written has no newline yet
            }
            // Counts bytes with the newline, blank lines too: "ab", "" and "cde" give 3 + 1 + 4 =
            // 8, though only 2 lines are sent.
            consumed += line.size() + 1;
            if (!line.empty()) {
                body += line;
                body += '\n';
                ++count;
            }
        }
        if (count == 0) {
            // Only blank lines were found: step over them so they are not read again.
            if (consumed > 0) {
                SaveCursor({name, offset + consumed});
            }
            continue;
        }
        HttpResponse r = HttpClient::Post(options.collectorUrl + "/" + options.stream, body,
                                          "application/x-ndjson", options.limits, &stopping);
        if (!r.ok || r.status < 200 || r.status >= 300) {
            error = r.ok ? "HTTP status " + std::to_string(r.status) : r.error;
            return Delivery::Failed;
        }
        // Moved only after the collector accepted the batch. If this fails, the same lines are
        // posted again later with the same ids, by which a collector can spot repeats.
        if (!SaveCursor({name, offset + consumed})) {
            error = "cannot record the delivery in " + options.folder.string();
            return Delivery::Failed;
        }
        // Deliver released the mutex before calling, so taking it here does not block on itself.
        std::lock_guard lock(mutex);
        stats.delivered += count;
        return Delivery::Sent;
    }
    return Delivery::Nothing;
}

// Returns false when time runs out first. A failing write or delivery counts as settled, so a
// caller does not wait through the retry pauses.
bool EventJournal::WaitIdle(double seconds) {
    std::unique_lock lock(mutex);
    return idle.wait_until(lock, After(seconds), [this] {
        bool written = pending.empty() || stats.writeFailing;
        bool delivered = options.collectorUrl.empty() || !unsentOnDisk || deliveryFailing;
        return !busy && written && delivered;
    });
}

EventJournal::Stats EventJournal::GetStats() const {
    std::lock_guard lock(mutex);
    return stats;
}

} // namespace sdk
