/*
 * Filters links by scheme and passes the accepted ones to `opener` when it is set, otherwise to a
 * spawned xdg-open. With xdg-open, true means that the process started, not that a page appeared.
 */
#include "game/popups/OpenLink.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace game {
namespace {

bool StartsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the very start.
    return s.rfind(prefix, 0) == 0;
}

bool SpawnXdgOpen(const std::string& url) {
    // The argument vector needs writable char pointers, hence the local copies.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (error != 0) {
        engine::Log::Error(std::string("open link: cannot start xdg-open: ") +
                           std::strerror(error));
        return false;
    }
    // Reaped off the main thread: some desktops keep xdg-open running while the browser is up.
    std::thread([pid] {
        // Without this wait the finished child would stay a zombie; pid is captured by value
        // because the thread outlives the call.
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace

bool OpenLink::IsAllowed(const std::string& url) {
    bool scheme =
        StartsWith(url, "https://") || StartsWith(url, "http://") || StartsWith(url, "market://");
    return scheme && url.find_first_of(" \t\r\n") == std::string::npos;
}

bool OpenLink::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        engine::Log::Error("open link: refused \"" + url + "\" (not a web or store link)");
        return false;
    }
    engine::Log::Info("open link: " + url);
    return opener ? opener(url) : SpawnXdgOpen(url);
}

} // namespace game
