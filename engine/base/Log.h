#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log: every line goes to stderr and, once a file is set, to a rotating file in the
// data folder. Sinks receive every line as well; tests use them to capture what the game logs,
// since many behaviours are defined by their log lines.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Adds a sink and returns its id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    // Starts writing to `path`; the previous file is kept as `path`.1 once it passes maxBytes.
    static bool OpenFile(const std::filesystem::path& path, std::uintmax_t maxBytes = 1 << 20);
    static void CloseFile();

    // Whether lines also go to stderr (on by default; quiet runs turn it off).
    static void SetStderr(bool enabled);
    // Info lines are dropped when off (the entry's logging switch); warnings and errors always go.
    static void SetInfoEnabled(bool enabled);

    static std::string_view LevelName(LogLevel level);
};

} // namespace engine
