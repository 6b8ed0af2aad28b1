/*
 * Turns termination signals into one process-wide flag, which stays set until Clear, so a request
 * made before a loop starts still counts.
 */
#include "platform/sdl/QuitSignals.h"

#include <atomic>
#include <csignal>

namespace engine {
namespace {

std::atomic<bool> requested{false};

void OnSignal(int) {
    requested = true;
}

} // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

bool QuitSignals::Requested() {
    return requested.load();
}

void QuitSignals::Clear() {
    requested = false;
}

} // namespace engine
