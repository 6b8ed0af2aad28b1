#pragma once

#include "game/driver/DriverSession.h"

#include <filesystem>

namespace game {

struct MonkeyOptions {
    double seconds = 60; // of game time
    unsigned seed = 1;
};

// The two driven runs of the game: a script, and the monkey. Each returns the process's exit
// code and prints what it did on stdout.
class Driver {
public:
    // Reads the script (a bad one is refused before the game starts, exit 1), starts the game
    // with the device clock at the machine's time, and runs it. Failure files go to `outputDir`.
    static int RunScript(const std::filesystem::path& script, SessionSetup setup,
                         const std::filesystem::path& outputDir);
    // The monkey, on a device clock that starts at a moment fixed by the seed.
    static int RunMonkey(SessionSetup setup, const MonkeyOptions& options);
};

} // namespace game
