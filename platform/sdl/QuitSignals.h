#pragma once

namespace engine {

// SIGINT, SIGTERM and SIGHUP (the terminal closing, the session ending) ask the app to quit
// like its close button: the backends see the request between frames and quit normally, so the
// game saves. The handler only sets a flag, the one thing a signal handler may safely do.
class QuitSignals {
public:
    static void Install();
    static bool Requested();
    // For tests: forget a request.
    static void Clear();
};

} // namespace engine
