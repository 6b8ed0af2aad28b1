// catseek-server: a remote-configuration file and an analytics collector for the game.
//   catseek-server --config remote-config.json --out collected/ [--port 8080] [--host 127.0.0.1]
// Run the game against it with
//   catseek --remote-config http://127.0.0.1:8080/remote-config --collector http://127.0.0.1:8080
#include "tools/server/CollectorServer.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

// Set by the signal handler and polled by main, its only link between the two.
std::atomic<bool> stopRequested{false};

// Does nothing but set the flag, because locking, allocating or writing to streams is not allowed
// in a signal handler; main does the actual shutdown.
void OnSignal(int) {
    stopRequested = true;
}

const char* USAGE =
    "usage: catseek-server --config FILE --out DIR [--port N] [--host ADDRESS]\n"
    "Serves FILE at /remote-config and collects the game's events posted to /analytics and\n"
    "/attribution into DIR/analytics.jsonl and DIR/attribution.jsonl (repeats dropped by id),\n"
    "printing each one. Default port 8080, host 127.0.0.1.\n";

} // namespace

int main(int argc, char** argv) {
    tools::CollectorServer::Options options;
    // Replaces the default of 0 in Options, which means any free port; "--port 0" brings that
    // behaviour back.
    options.port = 8080;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        // Tested before a value is fetched, since help is the one option that takes none.
        if (arg == "--help" || arg == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        }
        // Fetched before the option name is checked, so an unknown option in last place is
        // reported as needing a value.
        const char* v = value();
        if (!v) {
            std::fprintf(stderr, "catseek-server: %s needs a value\n%s", arg.c_str(), USAGE);
            return 2;
        }
        if (arg == "--config") {
            options.configFile = v;
        } else if (arg == "--out") {
            options.outDir = v;
        } else if (arg == "--host") {
            options.host = v;
        } else if (arg == "--port") {
            std::string text = v;
            int port = -1;
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
            // from_chars stops at the first character that is not part of the number, so the whole
            // text must have been consumed: "80a" yields 80 with ptr at the "a" and is refused.
            // "-1" and "70000" parse but fail the range test.
            if (ec != std::errc() || ptr != text.data() + text.size() || port < 0 || port > 65535) {
                std::fprintf(stderr, "catseek-server: --port wants 0 to 65535, not '%s'\n", v);
                return 2;
            }
            options.port = port;
        } else {
            std::fprintf(stderr, "catseek-server: unknown option '%s'\n%s", arg.c_str(), USAGE);
            return 2;
        }
    }
    if (options.configFile.empty() || options.outDir.empty()) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    // Lines come from both the server's request handlers and main, so this lock keeps them whole.
    // It is declared before server and therefore destroyed after it, once the serving thread has
    // been joined.
    std::mutex printing;
    options.print = [&printing](const std::string& line) {
        std::lock_guard lock(printing);
        std::cout << line << std::endl;
    };
    std::string error;
    // Passed as a copy because options.print is used again below; both copies of the callback
    // refer to the same mutex.
    auto server = tools::CollectorServer::Start(options, error);
    if (!server) {
        std::fprintf(stderr, "catseek-server: %s\n", error.c_str());
        return 1;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Url() is asked for rather than built from the options, so with port 0 the line shows the
    // port really bound.
    options.print("catseek-server: listening on " + server->Url() + " (remote config " +
                  server->Url() + "/remote-config)");
    // The flag is checked every 100 ms, so shutdown begins at most about that long after a signal.
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Stopping before reading the counts makes them final, as the serving thread has ended by
    // then.
    server->Stop();
    auto c = server->GetCounts();
    options.print("catseek-server: stopped; " + std::to_string(c.accepted) + " events kept, " +
                  std::to_string(c.duplicates) + " repeats dropped");
    return 0;
}
