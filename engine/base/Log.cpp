/*
 * Formats each message as one line under a single mutex, writes it to stderr and the open file,
 * then hands the bare message to the sinks once the mutex is released. The state lives in one
 * function-local object, made on first use, so logging works from static initialisers too. A byte
 * count kept beside the file decides when it rotates, without asking the file system again for
 * each line.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Sink>> sinks;
    int nextSinkId = 1;
    std::ofstream file;
    std::filesystem::path filePath;
    std::uintmax_t maxBytes = 1 << 20;
    std::uintmax_t fileBytes = 0;
    bool toStderr = true;
    bool infoEnabled = true;
};

LogState& State() {
    static LogState state;
    return state;
}

// Expects the mutex to be held. It runs after a write, so the line that reaches the limit stays in
// the old file: with a limit of 100 and 90 bytes counted, a 20-byte line makes 110 and the next
// line starts a new file.
void RotateIfNeeded(LogState& s) {
    if (s.fileBytes < s.maxBytes) {
        return;
    }
    s.file.close();
    std::error_code ec;
    std::filesystem::path old = s.filePath;
    // Extends the name itself, so a.log becomes a.log.1; /= would add a path component.
    old += ".1";
    std::filesystem::rename(s.filePath, old, ec);
    s.file.open(s.filePath, std::ios::out | std::ios::trunc);
    s.fileBytes = 0;
}

} // namespace

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level == LogLevel::Info && !s.infoEnabled) {
            return;
        }
        std::string line = "[";
        line += LevelName(level);
        line += "] ";
        line += message;
        line += '\n';
        if (s.toStderr) {
            std::fwrite(line.data(), 1, line.size(), stderr);
        }
        if (s.file.is_open()) {
            s.file << line;
            // Pushes the line out of the stream's buffer at once, so it isn't lost if the process
            // crashes.
            s.file.flush();
            s.fileBytes += line.size();
            RotateIfNeeded(s);
        }
        sinks.reserve(s.sinks.size());
        // These are copies, so a sink removed while this message is going out may still receive
        // it.
        for (auto& [id, sink] : s.sinks) {
            sinks.push_back(sink);
        }
    }
    // Sinks run outside the lock so that a sink may log or remove itself.
    for (auto& sink : sinks) {
        sink(level, message);
    }
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

bool Log::OpenFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
    s.filePath = path;
    s.maxBytes = maxBytes;
    std::error_code ec;
    // The file is opened for appending, so bytes already there count toward the limit.
    s.fileBytes = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    if (ec) {
        s.fileBytes = 0;
    }
    s.file.open(path, std::ios::out | std::ios::app);
    return s.file.is_open();
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.file.close();
}

void Log::SetStderr(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

void Log::SetInfoEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.infoEnabled = enabled;
}

} // namespace engine
